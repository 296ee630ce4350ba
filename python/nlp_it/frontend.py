"""FrontEnd: one opened front end for repeated calls, safe to share between threads."""

import array
import contextlib
import ctypes
import os
import threading
from collections import namedtuple

from . import _library as C

# A word of the text: its name in the tree, its IPA, its transcription in the lookup format, the span of the
# source it came from (code points of the Python string) and its pause (0 none, 1 short, 2 long).
Word = namedtuple("Word", "text ipa transcription begin end pause")


class Separator:
    """Separators between words, syllables and phones, as phonemizer's Separator: the same order of
    arguments, None or "" for none, and no two of them the same unless empty."""

    def __init__(self, word=" ", syllable=None, phone=None):
        given = [s for s in (phone, syllable, word) if s]
        if len(given) != len(set(given)):
            raise ValueError(
                f'illegal separator with word="{word}", syllable="{syllable}" and phone="{phone}", '
                "must be all differents if not empty"
            )
        self._word = str(word) if word else ""
        self._syllable = str(syllable) if syllable else ""
        self._phone = str(phone) if phone else ""

    word = property(lambda self: self._word)
    syllable = property(lambda self: self._syllable)
    phone = property(lambda self: self._phone)

    def __eq__(self, other):
        return (
            isinstance(other, Separator)
            and (self.word, self.syllable, self.phone) == (other.word, other.syllable, other.phone)
        )

    def __hash__(self):
        return hash((self.word, self.syllable, self.phone))

    def __contains__(self, value):
        return value in {self.phone, self.syllable, self.word}

    def __repr__(self):
        return f"Separator(word={self.word!r}, syllable={self.syllable!r}, phone={self.phone!r})"


# nlp-it's IPA line: syllables cut by ".", words by a space.
NLP_IT_SEPARATOR = Separator(word=" ", syllable=".", phone="")

# How the input is read: plain text unless SSML is asked for ("detect": SSML when the text starts with
# <speak or <?xml).
_SSML = {None: 0, False: 0, True: 1, "detect": -1}


class NlpItError(RuntimeError):
    """A failed call; `status` is the C API's code (nlp-it's exit code numbers)."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


_NOTATIONS = (None, "nlp-it", "espeak")


def _text(value):
    if isinstance(value, bytes):
        return value
    if not isinstance(value, str):
        raise TypeError(f"text must be str, not {type(value).__name__}")
    return value.encode("utf-8")


class FrontEnd:
    """The Italian front end, opened once: module, lexicons and pronunciation sources are loaded here, so
    calls carry no start-up. Calls from several threads at once are fine (each has its own tree)."""

    def __init__(
        self,
        module=None,
        lexicons=(),
        rules=True,
        system_lexicon=True,
        normalize=True,
        typography=True,
        verbose=False,
        citation=False,
        learned_rules=True,
        language_switch="read",
    ):
        self._lib = C.load()
        self._handle = None
        # Calls in flight on the handle; close() waits for them, so no call runs on a closed handle.
        self._calls = 0
        self._idle = threading.Condition()
        self._maps = {}  # voice config path -> phoneme map handle, guarded by _idle
        config = self._lib.nlp_it_config_new()
        if not config:
            raise MemoryError("out of memory")
        try:
            settings = []
            if module:
                settings.append(("module", str(module)))
            for path in lexicons:
                settings.append(("lexicon", str(path)))
            settings.append(("rules", "on" if rules else "off"))
            if system_lexicon is False:
                settings.append(("system-lexicon", "off"))
            elif isinstance(system_lexicon, str):
                settings.append(("system-lexicon", system_lexicon))
            # The learned tables: True those beside the library (installed or in the wheel), a path, or False.
            if learned_rules is False:
                settings.append(("learned-rules", "off"))
            elif isinstance(learned_rules, (str, os.PathLike)):
                settings.append(("learned-rules", str(learned_rules)))
            settings.append(("normalize", "on" if normalize else "off"))
            settings.append(("typography", "on" if typography else "off"))
            settings.append(("verbose", "on" if verbose else "off"))
            settings.append(("citation", "on" if citation else "off"))
            # Text in another language: "read" (the Italian rules), "spell" or "remove" (the sentence, or the
            # text of a call, left out, as phonemizer's remove-utterance).
            settings.append(("foreign", language_switch))
            for key, value in settings:
                if self._lib.nlp_it_config_set(config, key.encode(), value.encode()) != C.OK:
                    raise ValueError(f"bad setting {key}={value!r}")
            handle = self._lib.nlp_it_open(config)
        finally:
            self._lib.nlp_it_config_free(config)
        if not handle:
            raise MemoryError("out of memory")
        status = self._lib.nlp_it_frontend_status(handle)
        if status != C.OK:
            message = self._lib.nlp_it_frontend_error(handle).decode("utf-8", "replace")
            self._lib.nlp_it_close(handle)
            if status == C.STATUS.get("module"):
                # The library names its own setting; from Python it is FrontEnd's argument.
                message += "\n(give FrontEnd(module=PATH) the path of libNLP_IT.so)"
            raise NlpItError(status, message)
        self._handle = handle
        # The format of the last call, kept with the bytes its pointers refer to.
        self._formats = {}

    def close(self):
        """Closes the handle once the calls in flight on other threads have returned; later calls raise."""
        with self._idle:
            handle, self._handle = self._handle, None
            while self._calls:
                self._idle.wait()
        if handle:
            self._lib.nlp_it_close(handle)
        with self._idle:
            maps, self._maps = self._maps, {}
        for m in maps.values():
            self._lib.nlp_it_phoneme_map_free(m)

    @contextlib.contextmanager
    def _open_handle(self):
        with self._idle:
            if not self._handle:
                raise ValueError("the front end is closed")
            self._calls += 1
            handle = self._handle
        try:
            yield handle
        finally:
            with self._idle:
                self._calls -= 1
                if not self._calls:
                    self._idle.notify_all()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    @property
    def version(self):
        return self._lib.nlp_it_version().decode()

    @property
    def data_hash(self):
        with self._open_handle() as handle:
            return self._lib.nlp_it_data_hash(handle).decode()

    @property
    def module_path(self):
        with self._open_handle() as handle:
            return self._lib.nlp_it_module_path(handle).decode()

    def _format(self, separator, strip, preserve_punctuation, with_stress, pauses, words, output, ssml,
                marks=None, notation=None, tie=False, syllables=False, phoneme_map=None, ipa=True):
        sep = separator or NLP_IT_SEPARATOR
        if ssml not in _SSML:
            raise ValueError(f"ssml must be True, False or 'detect', not {ssml!r}")
        if notation not in _NOTATIONS:
            raise ValueError(f"no notation {notation!r}: 'nlp-it' or 'espeak'")
        key = (sep.phone, sep.syllable, sep.word, strip, preserve_punctuation, with_stress, pauses, words, output,
               _SSML[ssml], marks, notation, bool(tie), bool(syllables), phoneme_map, bool(ipa))
        cached = self._formats.get(key)
        if cached is not None:
            return cached[0]
        # "ipa" is the IPA the separators shape; every other format is one of nlp-it's, by name.
        keep = [sep.phone.encode(), sep.syllable.encode(), sep.word.encode(),
                None if output == "ipa" else output.encode(), None if marks is None else marks.encode(),
                notation.encode() if notation else None]
        f = C.Format()
        self._lib.nlp_it_format_init(ctypes.byref(f))
        f.phone_separator, f.syllable_separator, f.word_separator, f.output_name = keep[:4]
        f.notation = keep[5]
        f.strip = int(bool(strip))
        f.punctuation = int(bool(preserve_punctuation))
        f.stress = int(bool(with_stress))
        f.pauses = int(bool(pauses))
        f.words = int(bool(words))
        f.ssml = _SSML[ssml]
        if marks is not None:
            f.punctuation_marks = keep[4]
        f.tie = int(bool(tie))
        f.syllables = int(bool(syllables))
        f.phoneme_map = phoneme_map
        f.ipa = int(bool(ipa))
        self._formats[key] = (f, keep)
        return f

    def _phoneme_map(self, voice_config):
        """The phoneme map of a piper voice's JSON config, read once per path and front end."""
        path = str(voice_config)
        with self._idle:
            handle = self._maps.get(path)
        if handle is not None:
            return handle
        handle = self._lib.nlp_it_phoneme_map_load(path.encode())
        if not handle:
            raise MemoryError("out of memory")
        status = self._lib.nlp_it_phoneme_map_status(handle)
        if status != C.OK:
            message = self._lib.nlp_it_phoneme_map_error(handle).decode("utf-8", "replace")
            self._lib.nlp_it_phoneme_map_free(handle)
            raise NlpItError(status, message)
        with self._idle:
            # Another thread may have read the same file meanwhile: one map per path is kept.
            kept = self._maps.setdefault(path, handle)
        if kept is not handle:
            self._lib.nlp_it_phoneme_map_free(handle)
        return kept

    def _call(self, text, f):
        data = _text(text)
        result = ctypes.c_void_p()
        with self._open_handle() as handle:
            status = self._lib.nlp_it_phonemize(handle, data, len(data), ctypes.byref(f), ctypes.byref(result))
        if not result:
            raise MemoryError("out of memory")
        if status != C.OK:
            message = self._lib.nlp_it_result_error(result).decode("utf-8", "replace")
            self._lib.nlp_it_result_free(result)
            raise NlpItError(status, message)
        return result

    def _string(self, getter, result):
        n = ctypes.c_size_t()
        p = getter(result, ctypes.byref(n))
        return ctypes.string_at(p, n.value).decode("utf-8")

    def phonemize(
        self,
        text,
        separator=None,
        strip=True,
        preserve_punctuation=False,
        with_stress=True,
        pauses=True,
        ssml=False,
        punctuation_marks=None,
        notation=None,
        tie=False,
        syllables=False,
    ):
        """The IPA of one text: its sentences' words joined by the word separator. By default nlp-it's IPA
        line: syllables cut by ".", "ˈ" before a stressed one, "|" and "‖" after words with a pause. The text
        is plain unless `ssml` is True (or "detect"). With `preserve_punctuation`, `punctuation_marks` (a
        string of characters) names the marks kept; None keeps every one. notation="espeak" writes the
        symbols espeak-ng prints for Italian (piper's voices read them): the stress mark before the vowel,
        the clause marks , . ? ! : ; at the pauses, no syllables unless `syllables`; `tie` joins an
        affricate's letters with a tie bar."""
        f = self._format(separator, strip, preserve_punctuation, with_stress, pauses, False, "ipa", ssml,
                         punctuation_marks, notation, tie, syllables)
        result = self._call(text, f)
        try:
            return self._string(self._lib.nlp_it_result_ipa, result)
        finally:
            self._lib.nlp_it_result_free(result)

    def phonemize_many(self, texts, separator=None, strip=True, preserve_punctuation=False, with_stress=True,
                       pauses=True, njobs=1, ssml=False, punctuation_marks=None, notation=None, tie=False,
                       syllables=False):
        """One IPA string per text, in order, on `njobs` threads (0: all cores) inside the library."""
        f = self._format(separator, strip, preserve_punctuation, with_stress, pauses, False, "ipa", ssml,
                         punctuation_marks, notation, tie, syllables)
        return self._many(texts, f, njobs, self._ipa)

    def phoneme_ids(self, text, voice_config, notation="espeak", njobs=1, ssml=False):
        """The phoneme IDs a piper voice takes for a text (or a list of IDs per text of a list, on `njobs`
        threads): its IPA in the espeak notation, framed as piper's runtime frames it ("^", "_" after each
        phoneme, "$"), by the phoneme_id_map of `voice_config` (the voice's .onnx.json). A phoneme the voice
        lacks raises NlpItError naming it and the word."""
        f = self._format(None, True, False, True, True, False, "ipa", ssml, None, notation, False, False,
                         self._phoneme_map(voice_config))
        if isinstance(text, (str, bytes)):
            result = self._call(text, f)
            try:
                return self._ids(result)
            finally:
                self._lib.nlp_it_result_free(result)
        return self._many(text, f, njobs, self._ids)

    def _ipa(self, result):
        return self._string(self._lib.nlp_it_result_ipa, result)

    def _ids(self, result):
        n = ctypes.c_size_t()
        p = self._lib.nlp_it_result_ids(result, ctypes.byref(n))
        return [p[i] for i in range(n.value)]

    def _many(self, texts, f, njobs, read):
        data = [_text(t) for t in texts]
        n = len(data)
        if n == 0:
            return []
        pointers = (ctypes.c_char_p * n)(*data)
        lengths = (ctypes.c_size_t * n)(*[len(d) for d in data])
        results = (ctypes.c_void_p * n)()
        with self._open_handle() as handle:
            self._lib.nlp_it_phonemize_many(handle, pointers, lengths, n, ctypes.byref(f), int(njobs), results)
        out = []
        try:
            for i in range(n):
                r = results[i]
                if not r:
                    raise MemoryError("out of memory")
                status = self._lib.nlp_it_result_status(r)
                if status != C.OK:
                    message = self._lib.nlp_it_result_error(r).decode("utf-8", "replace")
                    raise NlpItError(status, f"text {i}: {message}")
                out.append(read(r))
        finally:
            for i in range(n):
                if results[i]:
                    self._lib.nlp_it_result_free(results[i])
        return out

    def words(self, text, separator=None, with_stress=True, ssml=False):
        """The words of a text with their IPA, transcription and source span (code points of `text`)."""
        f = self._format(separator, True, False, with_stress, False, True, "ipa", ssml)
        result = self._call(text, f)
        try:
            w = C.Word()
            self._lib.nlp_it_word_init(ctypes.byref(w))
            out = []
            for i in range(self._lib.nlp_it_result_word_count(result)):
                self._lib.nlp_it_result_word(result, i, ctypes.byref(w))
                out.append(
                    Word(
                        w.text.decode("utf-8"),
                        w.ipa.decode("utf-8"),
                        w.transcription.decode("utf-8"),
                        w.begin_char,
                        w.end_char,
                        w.pause,
                    )
                )
            return out
        finally:
            self._lib.nlp_it_result_free(result)

    def voices(self):
        """The voices speak() can use on this machine, e.g. ["pc", "lp"]; [] without the synthesizer."""
        with self._open_handle() as handle:
            return self._lib.nlp_it_voices(handle).decode().split()

    def speak(self, text, voice="pc", rate=1.0, pitch=1.0, ssml=False):
        """The text spoken by one of Festival's Italian voices ("pc" male, "lp" female): (samples, rate),
        the samples an array('h') of 16-bit mono PCM at `rate` samples per second. `rate` (0.25 to 4) and
        `pitch` (0.5 to 2) are factors on the voice's own; `ssml` True (or "detect") reads an SSML document,
        whose <break> and <prosody> are honoured."""
        data = _text(text)
        s = C.Speech()
        self._lib.nlp_it_speech_init(ctypes.byref(s))
        voice_bytes = str(voice).encode()
        s.voice = voice_bytes
        s.rate = float(rate)
        s.pitch = float(pitch)
        if ssml not in _SSML:
            raise ValueError(f"ssml must be True, False or 'detect', not {ssml!r}")
        s.ssml = _SSML[ssml]
        result = ctypes.c_void_p()
        with self._open_handle() as handle:
            status = self._lib.nlp_it_speak(handle, data, len(data), ctypes.byref(s), ctypes.byref(result))
        if not result:
            raise MemoryError("out of memory")
        try:
            if status != C.OK:
                raise NlpItError(status, self._lib.nlp_it_result_error(result).decode("utf-8", "replace"))
            count = ctypes.c_size_t()
            sample_rate = ctypes.c_int()
            p = self._lib.nlp_it_result_samples(result, ctypes.byref(count), ctypes.byref(sample_rate))
            samples = array.array("h")
            if count.value:
                samples.frombytes(ctypes.string_at(p, count.value * 2))
            return samples, sample_rate.value
        finally:
            self._lib.nlp_it_result_free(result)

    def output(self, text, format="tree", ssml=False, voice_config=None):
        """The text in one of nlp-it's output formats ("tree", "ipa", "json", "transcribe", "ids" ...: the
        names the library lists, in nlp_it.output_formats()); "ids" needs a piper voice's `voice_config`."""
        if format not in C.OUTPUT_FORMATS:
            raise ValueError(f"no output format {format!r}")
        phoneme_map = self._phoneme_map(voice_config) if voice_config is not None else None
        # Only the output is read: the result's IPA is not made.
        f = self._format(None, True, False, True, True, False, format, ssml, phoneme_map=phoneme_map,
                         ipa=False)
        result = self._call(text, f)
        try:
            return self._string(self._lib.nlp_it_result_output, result)
        finally:
            self._lib.nlp_it_result_free(result)
