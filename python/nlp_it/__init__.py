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
from .phonemize import DEFAULT_PUNCTUATION_MARKS, PhonemizeError, _frontend, default_separator, phonemize

__all__ = [
    "DEFAULT_PUNCTUATION_MARKS",
    "FrontEnd",
    "NlpItError",
    "PhonemizeError",
    "Separator",
    "Word",
    "default_separator",
    "output_formats",
    "phoneme_ids",
    "phonemize",
    "speak",
]


def output_formats():
    """The names FrontEnd.output() takes, as the library lists them (the default of nlp-it first)."""
    _library.load()
    return _library.OUTPUT_FORMATS


def phoneme_ids(text, voice_config, njobs=1, frontend=None):
    """The phoneme IDs a piper voice takes for a text, or one list per text of a list: the text in the
    espeak notation, framed as piper's runtime frames it, by the phoneme_id_map of `voice_config` (the
    voice's .onnx.json)."""
    fe = frontend or _frontend()
    return fe.phoneme_ids(text, voice_config, njobs=njobs)


def speak(text, voice="pc", rate=1.0, pitch=1.0, ssml=False, frontend=None):
    """The text spoken by one of Festival's Italian voices: (samples, sample_rate), 16-bit mono PCM in an
    array('h'). See FrontEnd.speak; `frontend` is a FrontEnd to use instead of the shared default one."""
    fe = frontend or _frontend()
    return fe.speak(text, voice=voice, rate=rate, pitch=pitch, ssml=ssml)
