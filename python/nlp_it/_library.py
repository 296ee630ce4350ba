"""The front end's C API (include/nlp_it/frontend.h) through ctypes: finding the library and its types."""

import ctypes
import ctypes.util
import glob
import os

LIBRARY_NAME = "libnlp_it_frontend.so"

# Read from the library by load(): the status codes by name ("ok", "input" ...), and nlp-it's output formats.
STATUS = {}
OK = None
OUTPUT_FORMATS = ()


# Copies of the C structures (include/nlp_it/frontend.h); load() checks their sizes against the library's.
class Format(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("output", ctypes.c_int),
        ("ssml", ctypes.c_int),
        ("phone_separator", ctypes.c_char_p),
        ("syllable_separator", ctypes.c_char_p),
        ("word_separator", ctypes.c_char_p),
        ("stress", ctypes.c_int),
        ("pauses", ctypes.c_int),
        ("punctuation", ctypes.c_int),
        ("strip", ctypes.c_int),
        ("words", ctypes.c_int),
        ("source", ctypes.c_char_p),
        ("output_name", ctypes.c_char_p),
        ("punctuation_marks", ctypes.c_char_p),
        ("notation", ctypes.c_char_p),
        ("tie", ctypes.c_int),
        ("syllables", ctypes.c_int),
        ("phoneme_map", ctypes.c_void_p),
        ("ipa", ctypes.c_int),
    ]


class Speech(ctypes.Structure):
    """nlp_it_speech of frontend.h, field by field."""

    _fields_ = [
        ("size", ctypes.c_size_t),
        ("voice", ctypes.c_char_p),
        ("rate", ctypes.c_double),
        ("pitch", ctypes.c_double),
        ("ssml", ctypes.c_int),
        ("source", ctypes.c_char_p),
    ]


class Word(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_size_t),
        ("text", ctypes.c_char_p),
        ("ipa", ctypes.c_char_p),
        ("transcription", ctypes.c_char_p),
        ("begin_byte", ctypes.c_size_t),
        ("end_byte", ctypes.c_size_t),
        ("begin_char", ctypes.c_size_t),
        ("end_char", ctypes.c_size_t),
        ("pause", ctypes.c_int),
    ]


def candidates():
    """Where the library is looked for: NLP_IT_LIBRARY, the one the wheel put into this package, the
    installed library, then the build tree."""
    explicit = os.environ.get("NLP_IT_LIBRARY")
    if explicit:
        return [explicit]
    found = []
    bundled = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib", LIBRARY_NAME)
    if os.path.exists(bundled):
        return [bundled]
    installed = ctypes.util.find_library("nlp_it_frontend")
    if installed:
        found.append(installed)
    for prefix in ("/usr/local", "/usr"):
        for libdir in ("lib", "lib64", "lib/x86_64-linux-gnu"):
            found.append(os.path.join(prefix, libdir, LIBRARY_NAME))
    # The build tree: python/nlp_it/ lies two levels below the source root, whose build/<preset>/engine holds
    # the library.
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for preset in ("release", "debug", "bench", "asan"):
        found.append(os.path.join(root, "build", preset, "engine", LIBRARY_NAME))
    found.extend(sorted(glob.glob(os.path.join(root, "build", "*", "engine", LIBRARY_NAME))))
    return found


def _declare(lib):
    c = ctypes
    p = c.c_void_p
    sigs = {
        "nlp_it_config_new": (p, []),
        "nlp_it_config_free": (None, [p]),
        "nlp_it_config_set": (c.c_int, [p, c.c_char_p, c.c_char_p]),
        "nlp_it_open": (p, [p]),
        "nlp_it_frontend_status": (c.c_int, [p]),
        "nlp_it_frontend_error": (c.c_char_p, [p]),
        "nlp_it_frontend_messages": (c.c_char_p, [p]),
        "nlp_it_close": (None, [p]),
        "nlp_it_version": (c.c_char_p, []),
        "nlp_it_data_hash": (c.c_char_p, [p]),
        "nlp_it_format_size": (c.c_size_t, []),
        "nlp_it_word_size": (c.c_size_t, []),
        "nlp_it_word_init": (None, [c.POINTER(Word)]),
        "nlp_it_module_path": (c.c_char_p, [p]),
        "nlp_it_format_init": (None, [c.POINTER(Format)]),
        "nlp_it_phonemize": (c.c_int, [p, c.c_char_p, c.c_size_t, c.POINTER(Format), c.POINTER(p)]),
        "nlp_it_phonemize_many": (
            c.c_int,
            [p, c.POINTER(c.c_char_p), c.POINTER(c.c_size_t), c.c_size_t, c.POINTER(Format), c.c_int, c.POINTER(p)],
        ),
        "nlp_it_result_status": (c.c_int, [p]),
        "nlp_it_result_error": (c.c_char_p, [p]),
        "nlp_it_result_messages": (c.c_char_p, [p]),
        "nlp_it_result_ipa": (c.POINTER(c.c_char), [p, c.POINTER(c.c_size_t)]),
        "nlp_it_result_output": (c.POINTER(c.c_char), [p, c.POINTER(c.c_size_t)]),
        "nlp_it_result_sentence_count": (c.c_size_t, [p]),
        "nlp_it_result_word_count": (c.c_size_t, [p]),
        "nlp_it_result_word": (c.c_int, [p, c.c_size_t, c.POINTER(Word)]),
        "nlp_it_result_free": (None, [p]),
        "nlp_it_result_ids": (c.POINTER(c.c_int64), [p, c.POINTER(c.c_size_t)]),
        "nlp_it_phoneme_map_load": (p, [c.c_char_p]),
        "nlp_it_phoneme_map_status": (c.c_int, [p]),
        "nlp_it_phoneme_map_error": (c.c_char_p, [p]),
        "nlp_it_phoneme_map_free": (None, [p]),
        "nlp_it_output_name": (c.c_char_p, [c.c_size_t]),
        "nlp_it_status_name": (c.c_char_p, [c.c_int]),
        "nlp_it_speech_init": (None, [c.POINTER(Speech)]),
        "nlp_it_speech_size": (c.c_size_t, []),
        "nlp_it_speak": (c.c_int, [p, c.c_char_p, c.c_size_t, c.POINTER(Speech), c.POINTER(p)]),
        "nlp_it_result_samples": (c.POINTER(c.c_int16), [p, c.POINTER(c.c_size_t), c.POINTER(c.c_int)]),
        "nlp_it_voices": (c.c_char_p, [p]),
    }
    missing = [name for name in sigs if not hasattr(lib, name)]
    if missing:
        raise ImportError(
            f"{lib._name} is not the front end this package was written for: it lacks {', '.join(missing)}"
        )
    for name, (restype, argtypes) in sigs.items():
        f = getattr(lib, name)
        f.restype = restype
        f.argtypes = argtypes
    check_structures(lib)
    read_catalogue(lib)
    return lib


def read_catalogue(lib):
    """The status codes (numbered from 0 without a gap) and the output formats, as the library lists them."""
    global OK, OUTPUT_FORMATS
    STATUS.clear()
    code = 0
    while (name := lib.nlp_it_status_name(code)) is not None:
        STATUS[name.decode()] = code
        code += 1
    OK = STATUS["ok"]
    names = []
    while (name := lib.nlp_it_output_name(len(names))) is not None:
        names.append(name.decode())
    OUTPUT_FORMATS = tuple(names)


def check_structures(lib):
    """Refuses a library whose structures are not the ones declared above: a call through a copy of another
    size would read or write the wrong bytes."""
    version = lib.nlp_it_version().decode()
    for name, ours, theirs in (
        ("nlp_it_format", ctypes.sizeof(Format), lib.nlp_it_format_size()),
        ("nlp_it_word", ctypes.sizeof(Word), lib.nlp_it_word_size()),
        ("nlp_it_speech", ctypes.sizeof(Speech), lib.nlp_it_speech_size()),
    ):
        if ours != theirs:
            raise ImportError(
                f"{lib._name} (version {version}) has a {name} of {theirs} bytes, this Python package one of "
                f"{ours}: the library and the package come from different versions; install them together "
                f"(pip install of the same release) or point NLP_IT_LIBRARY at the matching library"
            )


_loaded = None


def load():
    """The library, loaded once."""
    global _loaded
    if _loaded is not None:
        return _loaded
    tried = []
    for path in candidates():
        if path != os.path.basename(path) and not os.path.exists(path):
            tried.append(path + " (missing)")
            continue
        try:
            library = ctypes.CDLL(path)
        except OSError as e:
            tried.append(f"{path} ({e})")
            continue
        _loaded = _declare(library)
        return _loaded
    raise OSError(
        "cannot find " + LIBRARY_NAME + " (set NLP_IT_LIBRARY to its path); tried:\n  " + "\n  ".join(tried)
    )
