"""The espeak notation and --format ids against piper's own symbols and IDs (piper-phonemize's Python
package): every code point of the notation over the whole of fortunes-it and the test sentences is in
piper's default phoneme map, and the IDs are the ones piper-phonemize gives for the same phonemes.

Needs NLP_IT_COMMAND (nlp-it), NLP_IT_LIBRARY and PYTHONPATH (the Python package); ctest sets them."""

import collections
import glob
import json
import os
import subprocess

import pytest

try:
    import piper_phonemize
except ImportError:
    piper_phonemize = None
    if os.environ.get("CI"):
        raise ImportError("CI must install tests/output/requirements.txt (piper-phonemize) for this test") from None
    pytest.skip("piper-phonemize is not installed: pip install -r tests/output/requirements.txt into the Python "
                "given as NLP_IT_PIPER_PYTHON (CI does)", allow_module_level=True)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COMMAND = os.environ["NLP_IT_COMMAND"]
FORTUNES = sorted(f for f in glob.glob("/usr/share/games/fortunes/it/*") if "." not in os.path.basename(f))


def corpus():
    lines = []
    for path in FORTUNES + [os.path.join(ROOT, "tests", "normalize", "eval_sentences.txt")]:
        with open(path, encoding="utf-8") as f:
            lines += [line.rstrip("\n") for line in f if line.strip() and line.strip() != "%"]
    return lines


def nlp_it(args, lines):
    out = subprocess.run([COMMAND, "--lines", *args], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True).stdout
    result = out.split("\n")
    assert result[-1] == "" and len(result) == len(lines) + 1
    return result[:-1]


@pytest.fixture(scope="module")
def lines():
    if not FORTUNES:
        pytest.skip("fortunes-it is not installed (scripts/install-deps.sh)")
    return corpus()


@pytest.fixture(scope="module")
def voice(tmp_path_factory):
    """A voice config holding piper's default map, as every espeak voice of piper's has it."""
    path = tmp_path_factory.mktemp("voice") / "default.onnx.json"
    path.write_text(json.dumps({"phoneme_type": "espeak", "phoneme_id_map": piper_phonemize.get_espeak_map()}))
    return str(path)


def test_every_symbol_is_in_pipers_default_map(lines):
    known = piper_phonemize.get_espeak_map()
    outside = collections.Counter()
    for ipa in nlp_it(["--format", "ipa", "--notation", "espeak"], lines):
        outside.update(c for c in ipa if c not in known)
    assert not outside, f"code points outside piper's map over {len(lines)} lines: {outside.most_common(20)}"


def test_ids_are_pipers_for_the_same_phonemes(lines, voice):
    sample = lines[:: max(1, len(lines) // 500)]
    ipa = nlp_it(["--format", "ipa", "--notation", "espeak"], sample)
    ids = nlp_it(["--format", "ids", "--voice-config", voice], sample)
    checked = 0
    for phonemes, ours in zip(ipa, ids):
        if not phonemes:
            assert ours == ""
            continue
        assert [int(i) for i in ours.split()] == piper_phonemize.phoneme_ids_espeak(list(phonemes)), phonemes
        checked += 1
    assert checked > 400


def test_python_phoneme_ids_are_pipers(voice):
    import nlp_it

    texts = ["Il 3 marzo, ore 10.", "Ciao a tutti! Come stai?", "La pizza, il caffè e gli gnocchi: basta."]
    with nlp_it.FrontEnd(system_lexicon=False) as fe:
        for text, ours in zip(texts, fe.phoneme_ids(texts, voice, njobs=2)):
            phonemes = fe.phonemize(text, notation="espeak")
            assert ours == piper_phonemize.phoneme_ids_espeak(list(phonemes)), text
            assert fe.phoneme_ids(text, voice) == ours
