"""phonemize(): phonemizer's function of that name, with this front end as its backend.

The arguments, their order and defaults, the types returned, the separators and the handling of lines, empty
lines and punctuation are phonemizer's, so that code written for `phonemizer.phonemize(..., language="it")`
runs unchanged; the phones are this front end's.
"""

import logging
import re
import threading
import unicodedata

from .frontend import FrontEnd, Separator

# phonemizer's default marks.
DEFAULT_PUNCTUATION_MARKS = ';:,.!?¡¿—…"«»“”(){}[]'

default_separator = Separator(word=" ", syllable="", phone="")

BACKEND_NAMES = ("nlp_it", "nlp-it", "nlpit", "libnlp_it")
LANGUAGES = ("it", "it-it", "it_it")
LANGUAGE_SWITCHES = ("keep-flags", "remove-flags", "remove-utterance", "read", "spell", "remove")
# phonemizer's values as this front end's policies for text in another language: no language flags are ever
# written, so keeping or removing them is reading that text by the Italian rules.
_FOREIGN_POLICY = {"keep-flags": "read", "remove-flags": "read", "remove-utterance": "remove"}
WORDS_MISMATCHES = ("ignore", "warn", "remove")

# The affricates this front end writes as one letter, and their two letters for a tie.
_AFFRICATES = {"ʦ": ("t", "s"), "ʣ": ("d", "z"), "ʧ": ("t", "ʃ"), "ʤ": ("d", "ʒ")}


class PhonemizeError(RuntimeError, ValueError):
    """A call phonemizer refuses too (a RuntimeError there), or a backend or language that is not this one."""


_shared = {}
_shared_lock = threading.Lock()


def _frontend(**settings):
    """One shared FrontEnd for each combination of settings asked for."""
    key = tuple(sorted(settings.items()))
    with _shared_lock:
        if key not in _shared:
            _shared[key] = FrontEnd(**settings)
        return _shared[key]


def _lines(text):
    """phonemizer's str2list: a string is cut into its lines, a list is a line per element."""
    if isinstance(text, str):
        return [line.rstrip("\r") for line in text.strip("\r\n").split("\n")]
    return list(text)


def _tie_character(tie):
    if tie is True:
        return "\u0361"
    if tie == "z":  # phonemizer's name for the zero-width joiner
        return "\u200d"
    if isinstance(tie, str) and len(tie) == 1:
        return tie
    raise PhonemizeError(f"tie must be a bool or a single character, not {tie!r}")


def _with_tie(ipa, tie):
    for letter, (first, second) in _AFFRICATES.items():
        ipa = ipa.replace(letter, first + tie + second)
    return ipa


def _marks(punctuation_marks, lines):
    """The marks to keep, as a string: a pattern names those of the text's characters it matches."""
    if isinstance(punctuation_marks, str):
        return punctuation_marks
    if isinstance(punctuation_marks, re.Pattern):
        seen = {c for line in lines for c in line if unicodedata.category(c)[0] in "PS"}
        return "".join(sorted(c for c in seen if punctuation_marks.fullmatch(c)))
    raise PhonemizeError("punctuation marks must be defined as a string or re.Pattern")


def _word_count(text, marks):
    """The words of an utterance as phonemizer counts them: punctuation out, a decimal point or comma
    between digits kept."""
    others = "".join(m for m in marks if m not in ",.")
    decimals = "".join(m for m in marks if m in ",.")
    alternatives = []
    if others:
        alternatives.append("[" + re.escape(others) + "]")
    if decimals:
        alternatives += ["(?<![0-9])[" + re.escape(decimals) + "]", "[" + re.escape(decimals) + "](?![0-9])"]
    if alternatives:
        text = re.sub("|".join(alternatives), " ", text)
    return len(text.split())


def _check(backend, language, separator, tie, language_switch, words_mismatch):
    if not (isinstance(backend, str) and backend.lower() in BACKEND_NAMES):
        raise PhonemizeError(
            f"{backend!r} is not a backend of nlp_it.phonemize, which phonemizes Italian with this front end "
            f"only (backend='nlp_it'); for {backend!r}, use phonemizer.phonemize"
        )
    if not (isinstance(language, str) and language.lower() in LANGUAGES):
        raise PhonemizeError(f"nlp_it phonemizes Italian only (language='it'), not {language!r}")
    if not all(hasattr(separator, name) for name in ("word", "syllable", "phone")):
        raise PhonemizeError(f"separator must be a Separator, not {type(separator).__name__}")
    if tie and separator.phone:
        raise PhonemizeError(f'the "tie" option is incompatible with phone separator (which is "{separator.phone}")')
    if language_switch not in LANGUAGE_SWITCHES:
        raise PhonemizeError(f"language_switch must be one of {', '.join(LANGUAGE_SWITCHES)}, not {language_switch!r}")
    if words_mismatch not in WORDS_MISMATCHES:
        raise PhonemizeError(f"words_mismatch must be one of {', '.join(WORDS_MISMATCHES)}, not {words_mismatch!r}")


def phonemize(
    text,
    language="it",
    backend="nlp_it",
    separator=default_separator,
    strip=False,
    prepend_text=False,
    preserve_empty_lines=False,
    preserve_punctuation=False,
    punctuation_marks=DEFAULT_PUNCTUATION_MARKS,
    with_stress=False,
    tie=False,
    language_switch="keep-flags",
    words_mismatch="ignore",
    njobs=1,
    logger=None,
    frontend=None,
    ssml=False,
    citation=False,
    notation="nlp-it",
):
    """Phonemizes a text as phonemizer's phonemize() does, with this front end as the backend.

    `text` is a string, each of its lines an utterance (the result is a string of as many lines), or a list
    of utterances (the result is a list). Empty lines are left out unless `preserve_empty_lines`. Phones are
    joined by `separator.phone`, syllables by `separator.syllable`, words by `separator.word`; without
    `strip`, each word ends with the phone separator and each utterance with the word separator. With
    `preserve_punctuation` the marks of `punctuation_marks` (a string or a compiled pattern) stay in place;
    `with_stress` keeps "ˈ" before stressed syllables; `tie` joins the two letters of an affricate (True:
    U+0361, "z": the zero-width joiner, or a character of your own). `prepend_text` gives (utterance, IPA)
    pairs. `njobs` runs the utterances on that many threads inside the library.

    `language_switch` and `words_mismatch` take phonemizer's values. Text in another language (a word spelled
    as no Italian word is and in no lexicon, or an SSML <lang> of another language) is read by the Italian
    rules with "keep-flags" and "remove-flags" (no flags are written), and "remove-utterance" empties its
    utterance; this front end's own "read", "spell" (letter by letter) and "remove" are taken too.
    `words_mismatch` "warn" logs each utterance whose word count differs from its text's, "remove" also
    empties it. `backend` must name this front end ("nlp_it"), `language` Italian.
    `frontend` is a FrontEnd to use instead of the shared default one; `ssml` True reads each utterance as
    an SSML document (SSML is read only when asked for); `citation` keeps every word's dictionary stress
    (function words are unstressed otherwise); notation="espeak" gives the symbols espeak-ng prints for
    Italian, as phonemizer's espeak backend does."""
    if isinstance(text, bytes):
        text = text.decode("utf-8")
    if separator is None:
        separator = default_separator
    _check(backend, language, separator, tie, language_switch, words_mismatch)
    tie_character = _tie_character(tie) if tie else None
    logger = logger or logging.getLogger("nlp_it")

    lines = [line.strip("\r\n") for line in _lines(text)]
    if not all(isinstance(line, str) for line in lines):
        raise TypeError("text must be a str or a list of str")
    kept = [n for n, line in enumerate(lines) if line.strip()]
    utterances = [lines[n] for n in kept]
    marks = _marks(punctuation_marks, utterances)

    fe = frontend or _frontend(citation=citation,
                               language_switch=_FOREIGN_POLICY.get(language_switch, language_switch))
    options = dict(
        separator=separator,
        strip=strip,
        preserve_punctuation=preserve_punctuation,
        with_stress=with_stress,
        pauses=False,
        ssml=ssml,
        punctuation_marks=marks if preserve_punctuation else None,
        notation=notation,
        # The espeak notation writes the affricates in two letters itself, a tie bar between them when asked.
        tie=bool(tie_character) and notation == "espeak",
    )
    if njobs == 1 or len(utterances) < 2:
        phonemized = [fe.phonemize(u, **options) for u in utterances]
    else:
        phonemized = fe.phonemize_many(utterances, njobs=njobs, **options)
    if tie_character and notation == "espeak":
        if tie_character != "\u0361":
            phonemized = [p.replace("\u0361", tie_character) for p in phonemized]
    elif tie_character:
        phonemized = [_with_tie(p, tie_character) for p in phonemized]

    if words_mismatch != "ignore" and separator.word:
        for n, (utterance, ipa) in enumerate(zip(utterances, phonemized)):
            expected = _word_count(utterance, marks)
            got = len([w for w in ipa.split(separator.word) if w.strip(marks)])
            if got != expected:
                logger.warning("words count mismatch on line %d (expected %d words but get %d)",
                               kept[n] + 1, expected, got)
                if words_mismatch == "remove":
                    phonemized[n] = ""

    if preserve_empty_lines:
        texts, out = list(lines), [""] * len(lines)
        for n, ipa in zip(kept, phonemized):
            out[n] = ipa
        texts = [t if t.strip() else "" for t in texts]
    else:
        texts, out = utterances, phonemized
    if prepend_text:
        return list(zip(texts, out))
    if isinstance(text, str):
        return "\n".join(out)
    return out
