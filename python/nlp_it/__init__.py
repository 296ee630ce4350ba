"""The Italian text-to-speech front end (libNLP_IT) from Python, through the front end's C API.

    >>> from nlp_it import phonemize
    >>> phonemize("Il 3 marzo, ore 10.")
    'il̚ tre mar̚ʦo ore djɛʧi '

phonemize() is shaped like phonemizer's; FrontEnd serves repeated calls without start-up costs.
The library is found through NLP_IT_LIBRARY (a path) when set, else where it is installed, else the build tree.
"""

import threading

from . import _library
from .frontend import FrontEnd, NlpItError, Separator, Word

__all__ = ["FrontEnd", "NlpItError", "Separator", "Word", "phonemize", "speak", "default_separator", "output_formats"]


def output_formats():
    """The names FrontEnd.output() takes, as the library lists them (the default of nlp-it first)."""
    _library.load()
    return _library.OUTPUT_FORMATS

default_separator = Separator(phone="", syllable="", word=" ")

_shared = {}
_shared_lock = threading.Lock()


def _frontend(**settings):
    """One shared FrontEnd for each combination of settings asked for."""
    key = tuple(sorted(settings.items()))
    with _shared_lock:
        if key not in _shared:
            _shared[key] = FrontEnd(**settings)
        return _shared[key]


def phonemize(
    text,
    language="it",
    separator=default_separator,
    strip=False,
    prepend_text=False,
    preserve_punctuation=False,
    with_stress=False,
    njobs=1,
    frontend=None,
    citation=False,
):
    """Phonemizes a text, or a list of texts (one result each, in order, also for an empty one), as
    phonemizer's phonemize() does for `-l it`: the phones joined by `separator.phone`, syllables by
    `separator.syllable`, words by `separator.word`; without `strip`, each word ends with the phone separator
    and the text with the word separator. `frontend` is a FrontEnd to use instead of the shared default one;
    `citation` keeps every word's dictionary stress (function words are unstressed otherwise)."""
    if language not in ("it", "it-IT", "it_IT", "it-it"):
        raise ValueError(f"nlp_it phonemizes Italian only, not {language!r}")
    fe = frontend or _frontend(citation=citation)
    single = isinstance(text, (str, bytes))
    texts = [text] if single else list(text)
    options = dict(
        separator=separator,
        strip=strip,
        preserve_punctuation=preserve_punctuation,
        with_stress=with_stress,
        pauses=False,
    )
    if njobs == 1 or len(texts) < 2:
        out = [fe.phonemize(t, **options) for t in texts]
    else:
        out = fe.phonemize_many(texts, njobs=njobs, **options)
    if prepend_text:
        out = list(zip(texts, out))
    return out[0] if single else out


def speak(text, voice="pc", rate=1.0, pitch=1.0, ssml=None, frontend=None):
    """The text spoken by one of Festival's Italian voices: (samples, sample_rate), 16-bit mono PCM in an
    array('h'). See FrontEnd.speak; `frontend` is a FrontEnd to use instead of the shared default one."""
    fe = frontend or _frontend()
    return fe.speak(text, voice=voice, rate=rate, pitch=pitch, ssml=ssml)
