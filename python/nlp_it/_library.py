"""The front end's C API (include/nlp_it/frontend.h) through ctypes: finding the library and its types."""

import ctypes
import ctypes.util
import glob
import os

LIBRARY_NAME = "libnlp_it_frontend.so"

OK, ERROR_ARGUMENT, ERROR_INPUT, ERROR_MODULE, ERROR_FAILURE = range(5)
OUTPUT_IPA, OUTPUT_TREE, OUTPUT_JSON, OUTPUT_TRANSCRIBE = range(4)


class Format(ctypes.Structure):
    _fields_ = [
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
    ]


class Word(ctypes.Structure):
    _fields_ = [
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
    """Where the library is looked for: NLP_IT_LIBRARY, the installed library, then the build tree."""
    explicit = os.environ.get("NLP_IT_LIBRARY")
    if explicit:
        return [explicit]
    found = []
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
    }
    for name, (restype, argtypes) in sigs.items():
        f = getattr(lib, name)
        f.restype = restype
        f.argtypes = argtypes
    return lib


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
            _loaded = _declare(ctypes.CDLL(path))
            return _loaded
        except OSError as e:
            tried.append(f"{path} ({e})")
    raise OSError(
        "cannot find " + LIBRARY_NAME + " (set NLP_IT_LIBRARY to its path); tried:\n  " + "\n  ".join(tried)
    )
