"""The Italian text-to-speech front end (libNLP_IT) from Python, through the front end's C API.

    >>> from nlp_it import phonemize
    >>> phonemize("Il 3 marzo, ore 10.")
    'il̚ tre mar̚ʦo ore djɛʧi '

phonemize() is phonemizer's, with this front end as its backend; FrontEnd serves repeated calls without
start-up costs. The library is found through NLP_IT_LIBRARY (a path) when set, else in this package (a wheel
carries it), else where it is installed, else the build tree.
"""

from . import _library
from .frontend import FrontEnd, NlpItError, Separator, Word
from .phonemize import DEFAULT_PUNCTUATION_MARKS, PhonemizeError, default_separator, phonemize

<<<<<<< HEAD
__all__ = ["FrontEnd", "NlpItError", "Separator", "Word", "phonemize", "default_separator", "output_formats",
           "phoneme_ids"]
=======
__all__ = [
    "DEFAULT_PUNCTUATION_MARKS",
    "FrontEnd",
    "NlpItError",
    "PhonemizeError",
    "Separator",
    "Word",
    "default_separator",
    "output_formats",
    "phonemize",
]
>>>>>>> main


def output_formats():
    """The names FrontEnd.output() takes, as the library lists them (the default of nlp-it first)."""
    _library.load()
    return _library.OUTPUT_FORMATS
<<<<<<< HEAD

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
    notation="nlp-it",
    tie=False,
    citation=False,
):
    """Phonemizes a text, or a list of texts (one result each, in order, also for an empty one), as
    phonemizer's phonemize() does for `-l it`: the phones joined by `separator.phone`, syllables by
    `separator.syllable`, words by `separator.word`; without `strip`, each word ends with the phone separator
    and the text with the word separator. `frontend` is a FrontEnd to use instead of the shared default one;
    `citation` keeps every word's dictionary stress (function words are unstressed otherwise).
    notation="espeak" writes the symbols espeak-ng prints for Italian (what phonemizer's espeak backend
    gives), with `tie` as its tie option (t͡ʃ)."""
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
        notation=notation,
        tie=tie,
    )
    if njobs == 1 or len(texts) < 2:
        out = [fe.phonemize(t, **options) for t in texts]
    else:
        out = fe.phonemize_many(texts, njobs=njobs, **options)
    if prepend_text:
        out = list(zip(texts, out))
    return out[0] if single else out


def phoneme_ids(text, voice_config, njobs=1, frontend=None):
    """The phoneme IDs a piper voice takes for a text, or one list per text of a list: the text in the
    espeak notation, framed as piper's runtime frames it, by the phoneme_id_map of `voice_config` (the
    voice's .onnx.json)."""
    fe = frontend or _frontend()
    return fe.phoneme_ids(text, voice_config, njobs=njobs)
=======
>>>>>>> main
