"""nlp_it.phonemize() against phonemizer's phonemize() (espeak backend, Debian's espeak-ng): the same calls give
results of the same shape (types, lengths, lines, empty lines, separators, punctuation), whatever the phones.

phonemizer comes from PyPI through the project's "compare" extra (pip install '.[compare]'); .ci/run installs
it with the wheel and sets NLP_IT_REQUIRE_PHONEMIZER=1, so that there the test cannot be skipped."""

import os

import pytest

import nlp_it

if os.environ.get("NLP_IT_REQUIRE_PHONEMIZER") == "1":
    import phonemizer
    from phonemizer.separator import Separator as TheirSeparator
else:
    phonemizer = pytest.importorskip("phonemizer")
    from phonemizer.separator import Separator as TheirSeparator

MARKS = set(nlp_it.DEFAULT_PUNCTUATION_MARKS)

LINES = ["Ciao, mondo! Come stai?", "", "Buongiorno a tutti", "Grazie.", "  "]
TEXT = "Ciao a tutti.\n\nCome stai?\nBene, grazie!\n"

# (text, keyword arguments), each run through both; separators given as (word, syllable, phone).
CALLS = [
    (TEXT, {}),
    (TEXT, dict(preserve_empty_lines=True)),
    (TEXT, dict(strip=True)),
    (LINES, {}),
    (LINES, dict(preserve_empty_lines=True)),
    (LINES, dict(prepend_text=True)),
    (LINES, dict(prepend_text=True, preserve_empty_lines=True)),
    (LINES, dict(separator=(" | ", None, "-"))),
    (LINES, dict(separator=(" | ", None, "-"), strip=True)),
    (LINES, dict(separator=("_", "", "-"), preserve_punctuation=True)),
    (LINES, dict(preserve_punctuation=True, strip=True)),
    (LINES, dict(preserve_punctuation=True, punctuation_marks="!?")),
    (LINES, dict(with_stress=True, njobs=2)),
    ("Un giorno, forse", dict(separator=None, strip=True)),
    ([], {}),
]


def run(function, separator_class, text, kwargs):
    kwargs = dict(kwargs)
    if kwargs.get("separator") is not None:
        kwargs["separator"] = separator_class(*kwargs["separator"])
    return function(text, language="it", **kwargs)


def separator_of(kwargs):
    given = kwargs.get("separator")
    return nlp_it.Separator(*given) if given is not None else nlp_it.default_separator


def line_shape(line, sep, marks):
    """What a phonemized utterance looks like, phones aside."""
    pieces = [p for p in line.split(sep.word) if p] if sep.word else [line]
    words = [p for p in pieces if any(c not in marks for c in p)]
    return {
        "empty": line == "",
        "words": len(words),
        "ends with the word separator": bool(sep.word) and line.endswith(sep.word),
        "words end with the phone separator": [w.rstrip("".join(marks)).endswith(sep.phone) for w in words]
        if sep.phone else None,
        "marks": [c for c in line if c in marks],
        "stressed": "ˈ" in line,
        "line breaks": line.count("\n"),
    }


def shape(result, sep, marks):
    if isinstance(result, str):
        return ("str", [line_shape(line, sep, marks) for line in result.split("\n")])
    if isinstance(result, tuple):
        return ("pair", result[0], shape(result[1], sep, marks))
    return (type(result).__name__, [shape(item, sep, marks) for item in result])


@pytest.mark.parametrize("text, kwargs", CALLS, ids=[f"{i}" for i in range(len(CALLS))])
def test_same_shapes_as_phonemizer(text, kwargs):
    theirs = run(phonemizer.phonemize, TheirSeparator, text, dict(kwargs, backend="espeak"))
    ours = run(nlp_it.phonemize, nlp_it.Separator, text, kwargs)
    marks = set(kwargs.get("punctuation_marks", MARKS))
    assert shape(ours, separator_of(kwargs), marks) == shape(theirs, separator_of(kwargs), marks), (ours, theirs)
