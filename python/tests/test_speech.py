"""FrontEnd.speak and nlp_it.speak: 16-bit samples with their rate from Festival's Italian voices."""
import array

import pytest

import nlp_it
from nlp_it import FrontEnd, NlpItError


@pytest.fixture(scope="module")
def fe():
    with FrontEnd() as f:
        if "pc" not in f.voices():
            pytest.skip("no Festival voice here")
        yield f


def test_speak_gives_samples_and_their_rate(fe):
    samples, rate = fe.speak("Buongiorno a tutti.")
    assert isinstance(samples, array.array) and samples.typecode == "h"
    assert rate == 16000
    assert 0.8 < len(samples) / rate < 3
    assert max(abs(s) for s in samples) > 3000
    # The module's own function gives the same wave; a slower rate a longer one; the other voice speaks.
    assert nlp_it.speak("Buongiorno a tutti.") == (samples, rate)
    slow, _ = fe.speak("Buongiorno a tutti.", rate=0.5)
    assert 1.7 < len(slow) / len(samples) < 2.3
    assert len(fe.speak("Buongiorno a tutti.", voice="lp")[0]) > 0
    # SSML only when asked for.
    with_break, _ = fe.speak('<speak>Buongiorno <break time="1s"/> a tutti.</speak>', ssml=True)
    assert len(with_break) > len(samples) + 0.8 * rate


def test_speak_refuses_what_it_cannot_do(fe):
    with pytest.raises(NlpItError) as e:
        fe.speak("ciao", voice="xx")
    assert e.value.status == 1 and "no Italian voice xx" in str(e.value)
    with pytest.raises(NlpItError):
        fe.speak("ciao", rate=10)
    with pytest.raises(ValueError):
        fe.speak("ciao", ssml="maybe")
    assert fe.speak("") == (array.array("h"), 16000)
