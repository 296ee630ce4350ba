"""The Python package over the front end's C API: phonemize() on lists, FrontEnd, separators, spans,
errors, threads, and where the library comes from."""

import concurrent.futures
import json
import logging
import os
import re
import subprocess
import sys
import pathlib

import pytest

import nlp_it
from nlp_it import FrontEnd, NlpItError, Separator, phonemize

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = ROOT / "tests" / "engine" / "golden"
ROAD = "Il 3 marzo, ore 10."

SENTENCES = [
    "Il 3 marzo, ore 10.",
    "",
    "Ciao! Come stai?",
    "...",
    "L'anno «bello» – dice… sì.",
    "Il 1° maggio 2024 costa 1.234,50 euro.",
    "Buongiorno a tutti",
]


@pytest.fixture(scope="module")
def golden():
    """The golden runs' front end: the test lexicon alone."""
    with FrontEnd(lexicons=[GOLDEN / "lexicon.tsv"], rules=False, system_lexicon=False) as fe:
        yield fe


def test_default_ipa_is_nlp_its_line(golden):
    assert golden.phonemize(ROAD) == (GOLDEN / "road.ipa").read_text(encoding="utf-8").rstrip("\n")
    assert golden.output(ROAD, "tree") == (GOLDEN / "road.tree").read_text(encoding="utf-8")


def test_text_output_is_the_text_read_aloud(golden):
    assert golden.output("Il 3 marzo, ore 10. Il kernel 5.10.3", "text") == (
        "Il tre marzo, ore dieci.\nIl kernel cinque punto dieci punto tre\n"
    )


def test_language_switch_reads_spells_or_removes_foreign_text():
    text = ["Ho aperto Facebook.", "Poi basta."]
    read = phonemize(text, language_switch="keep-flags")
    assert read[0].split()[-1].startswith("fa")  # Facebook read by the Italian rules
    assert phonemize(text, language_switch="remove-utterance") == ["", read[1]]
    assert phonemize(text, language_switch="spell")[0] != read[0]
    with FrontEnd(language_switch="remove") as fe:
        assert fe.phonemize("Ho aperto Facebook. Poi basta.") == ""


def test_citation_keeps_the_function_words_stress():
    kwargs = dict(lexicons=[GOLDEN / "lexicon.tsv"], rules=False, system_lexicon=False)
    with FrontEnd(citation=True, **kwargs) as dictionary:
        assert dictionary.phonemize(ROAD) == "ˈil̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖"
    assert phonemize("la mela", with_stress=True) == "la ˈmela "
    assert phonemize("la mela", with_stress=True, citation=True) == "ˈla ˈmela "


def test_phonemize_lines_as_phonemizer_has_them():
    # A list: one result per utterance, empty lines left out unless kept.
    out = phonemize(SENTENCES)
    kept = [s for s in SENTENCES if s.strip()]
    # Written out, since one call per text runs the same path as the list does.
    assert out[0] == "il̚ tre mar̚ʦo ore djɛʧi "
    assert out[1] == "ʧao kome staj "
    assert out == [phonemize(s) for s in kept]
    assert out[2] == ""  # "..." has no words
    assert all("\n" not in o for o in out)
    assert phonemize(SENTENCES, njobs=4) == out
    assert phonemize(SENTENCES, prepend_text=True) == list(zip(kept, out))
    full = phonemize(SENTENCES, preserve_empty_lines=True)
    assert len(full) == len(SENTENCES) and full[1] == "" and [o for i, o in enumerate(full) if i != 1] == out
    assert phonemize(SENTENCES, preserve_empty_lines=True, prepend_text=True)[1] == ("", "")
    # A string: each line an utterance, the result a string of as many lines.
    text = "Ciao a tutti.\n\nBuongiorno!\r\n"
    assert isinstance(phonemize("ciao"), str)
    assert phonemize(text) == phonemize("Ciao a tutti.") + "\n" + phonemize("Buongiorno!")
    assert phonemize(text, preserve_empty_lines=True).split("\n") == [
        phonemize("Ciao a tutti."), "", phonemize("Buongiorno!")]
    assert phonemize(text, prepend_text=True) == [("Ciao a tutti.", phonemize("Ciao a tutti.")),
                                                  ("Buongiorno!", phonemize("Buongiorno!"))]
    assert phonemize([]) == [] and phonemize("") == ""


def test_separator_is_phonemizers():
    # Positional order word, syllable, phone; None for none.
    sep = Separator(" ", None, "-")
    assert (sep.word, sep.syllable, sep.phone) == (" ", "", "-")
    assert phonemize("Il 3 marzo", separator=sep, strip=True) == "i-l̚ t-r-e m-a-r̚-ʦ-o"
    assert phonemize("Il 3 marzo", separator=None) == phonemize("Il 3 marzo")
    assert nlp_it.default_separator == Separator(word=" ", syllable="", phone="")
    with pytest.raises(ValueError, match="must be all differents"):
        Separator(word="-", phone="-")


@pytest.mark.parametrize(
    "kwargs, message",
    [
        (dict(backend="espeak"), "phonemizer.phonemize"),
        (dict(language="en-us"), "Italian only"),
        (dict(tie=True, separator=Separator(phone="-")), "incompatible with phone separator"),
        (dict(language_switch="drop"), "language_switch"),
        (dict(words_mismatch="maybe"), "words_mismatch"),
        (dict(tie="ab"), "single character"),
        (dict(preserve_punctuation=True, punctuation_marks=3), "string or re.Pattern"),
    ],
)
def test_phonemize_refuses_what_it_cannot_do(kwargs, message):
    with pytest.raises(RuntimeError, match=message):
        phonemize("ciao", **kwargs)


def test_phonemize_options(golden):
    assert phonemize("ciao", backend="nlp_it") == phonemize("ciao", backend="nlp-it") == "ʧao "
    for policy in ("keep-flags", "remove-flags", "remove-utterance"):
        assert phonemize("Il 3 marzo", language_switch=policy) == phonemize("Il 3 marzo")
    # Affricates in two letters joined by the tie.
    assert phonemize("mezzo cielo", tie=True, strip=True) == "mɛd̚d͡zo t͡ʃɛlo"
    assert phonemize("mezzo cielo", tie="z", strip=True) == "mɛd̚d\u200dzo t\u200dʃɛlo"
    # Only the marks asked for are kept, given as a string or a pattern.
    text = "Ciao, mondo! Sì; no?"
    assert phonemize(text, preserve_punctuation=True, strip=True) == "ʧao, mon̚do! si; nɔ?"
    assert phonemize(text, preserve_punctuation=True, punctuation_marks=",?", strip=True) == "ʧao, mon̚do si nɔ?"
    assert phonemize(text, preserve_punctuation=True, punctuation_marks=re.compile(r"[!;]"),
                     strip=True) == "ʧao mon̚do! si; nɔ"


def test_words_mismatch_warns_or_removes(caplog):
    lines = ["Il 3 marzo", "costa 1.234 euro"]  # the number is read as several words
    assert phonemize(lines, words_mismatch="ignore")[1] != ""
    with caplog.at_level(logging.WARNING, logger="nlp_it"):
        warned = phonemize(lines, words_mismatch="warn")
    assert warned == phonemize(lines)
    assert [r.getMessage() for r in caplog.records] == [
        "words count mismatch on line 2 (expected 3 words but get 6)"]
    assert phonemize(lines, words_mismatch="remove") == [warned[0], ""]


def test_ssml_only_when_asked(golden):
    text = "<speak>marzo</speak>"
    assert [w.text for w in golden.words(text, ssml=True)] == ["marzo"]
    assert [w.text for w in golden.words(text, ssml="detect")] == ["marzo"]
    assert len(golden.words(text)) > 1  # the markup read as text, as nlp-it --lines does
    assert phonemize(text, ssml=True, strip=True) == "mar̚ʦo"
    assert phonemize(text, strip=True) != "mar̚ʦo"


@pytest.mark.parametrize(
    "kwargs, expected",
    [
        (dict(), "il̚ tre mar̚ʦo ore djɛʧi "),
        (dict(strip=True), "il̚ tre mar̚ʦo ore djɛʧi"),
        (dict(strip=True, with_stress=True), "il̚ ˈtre ˈmar̚ʦo ˈore ˈdjɛʧi"),
        (dict(separator=Separator(phone=" ", word=";eword "), strip=False),
         "i l̚ ;eword t r e ;eword m a r̚ ʦ o ;eword o r e ;eword d j ɛ ʧ i ;eword "),
        (dict(separator=Separator(syllable="|"), strip=True), "il̚ tre mar̚|ʦo o|re djɛ|ʧi"),
        (dict(strip=True, preserve_punctuation=True), "il̚ tre mar̚ʦo, ore djɛʧi."),
    ],
)
def test_separators_stress_and_punctuation_as_phonemizer_has_them(golden, kwargs, expected):
    assert phonemize(ROAD, frontend=golden, **kwargs) == expected


@pytest.mark.parametrize(
    "kwargs, expected",
    [
        (dict(notation="espeak", with_stress=True, strip=True), "il trˈe mˈartso ˈore djˈɛtʃɪ"),
        (dict(notation="espeak", tie=True, strip=True, preserve_punctuation=True), "il tre mart͡so, ore djɛt͡ʃɪ."),
    ],
)
def test_espeak_notation_as_phonemizers_espeak_backend_writes(golden, kwargs, expected):
    assert phonemize(ROAD, frontend=golden, **kwargs) == expected


def test_front_end_espeak_notation_and_phoneme_ids(golden, tmp_path):
    assert golden.phonemize(ROAD, notation="espeak") == "il trˈe mˈartso, ˈore djˈɛtʃɪ."
    assert golden.phonemize(ROAD, notation="espeak", syllables=True) == "il trˈe mˈar.tso, ˈo.re djˈɛ.tʃɪ."
    with pytest.raises(ValueError):
        golden.phonemize(ROAD, notation="sampa")
    voice = tmp_path / "voice.onnx.json"
    voice.write_text('{"phoneme_id_map": {"_": [0], "^": [1], "$": [2], " ": [3], "a": [14], "e": [18], '
                     '"i": [21], "l": [24], "r": [30], "t": [32], "ˈ": [120]}}', encoding="utf-8")
    expected = [1, 0, 21, 0, 24, 0, 3, 0, 32, 0, 30, 0, 120, 0, 18, 0, 2]
    assert golden.phoneme_ids("Il tre", voice) == expected
    assert nlp_it.phoneme_ids(["Il tre", "", "Il tre"], str(voice), njobs=2, frontend=golden) == [expected, [], expected]
    with pytest.raises(NlpItError) as missing:
        golden.phoneme_ids("Il tre marzo", voice)
    assert missing.value.status == 2
    assert str(missing.value) == 'the voice has no phoneme ID for U+006D "m" in the word "marzo"'
    with pytest.raises(NlpItError) as absent:
        golden.phoneme_ids("Il tre", tmp_path / "none.json")
    assert absent.value.status == 2 and "none.json" in str(absent.value)


def test_words_carry_spans_of_the_python_string(golden):
    text = "Città «marzo» e 10"
    words = golden.words(text)
    assert [w.text for w in words] == ["Città", "marzo", "e", "dieci"]
    assert [text[w.begin:w.end] for w in words] == ["Città", "marzo", "e", "10"]
    assert words[1].transcription == "m-a1-r|ts-o"
    assert words[1].ipa == "ˈmar̚.ʦo"


def test_errors(golden):
    with pytest.raises(NlpItError) as bad:
        golden.phonemize(b"caf\xc3\x28")
    assert bad.value.status == 2
    assert "malformed UTF-8" in str(bad.value)
    with pytest.raises(UnicodeEncodeError):
        golden.phonemize("\ud800")
    with pytest.raises(TypeError):
        golden.phonemize(3)
    with pytest.raises(NlpItError) as missing:
        FrontEnd(module="/nonexistent/libNLP_IT.so")
    assert missing.value.status == 3
    assert "FrontEnd(module=PATH)" in str(missing.value) and "--module" not in str(missing.value)
    with pytest.raises(NlpItError) as batch:
        golden.phonemize_many(["ciao", b"\xff"])
    assert batch.value.status == 2 and "text 1" in str(batch.value)


def test_output_formats_and_statuses_come_from_the_library(golden, tmp_path):
    from nlp_it import _library

    formats = nlp_it.output_formats()
    assert formats[0] == "tree" and {"ipa", "json", "transcribe", "ids"} <= set(formats)
    # Phoneme IDs are a voice's: the one format that needs its config.
    voice = tmp_path / "voice.onnx.json"
    symbols = set("il trˈe mˈartso, ˈore djˈɛtʃɪ.")
    voice.write_text(json.dumps({"phoneme_id_map": {s: [i] for i, s in enumerate(["_", "^", "$", *symbols])}}),
                     encoding="utf-8")
    for name in formats:
        assert golden.output(ROAD, name, voice_config=voice if name == "ids" else None), name
    assert golden.output(ROAD, "transcribe").startswith("Il\t")
    with pytest.raises(ValueError):
        golden.output(ROAD, "yaml")
    assert _library.STATUS == {"ok": 0, "argument": 1, "input": 2, "module": 3, "failure": 4}


def test_one_front_end_from_eight_threads(golden):
    texts = SENTENCES * 20
    expected = [golden.phonemize(t) for t in texts]
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        assert list(pool.map(golden.phonemize, texts)) == expected
    assert golden.phonemize_many(texts, njobs=8) == expected


def test_close_waits_for_calls_in_flight():
    fe = FrontEnd(lexicons=[GOLDEN / "lexicon.tsv"], rules=False, system_lexicon=False)
    long_text = "Il 3 marzo, ore 10. " * 3000
    expected = fe.phonemize(long_text)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        started = [pool.submit(fe.phonemize, long_text) for _ in range(4)]
        while not fe._calls:
            pass
        fe.close()
        # close() returned only after every call that had begun on the handle.
        outcomes = []
        for f in started:
            try:
                outcomes.append(f.result() == expected)
            except ValueError as e:
                outcomes.append("closed" in str(e))
    assert all(outcomes)
    with pytest.raises(ValueError, match="closed"):
        fe.phonemize("ciao")
    fe.close()


def test_version_and_data_hash(golden):
    assert golden.version == "0.1.0"
    assert golden.data_hash.startswith("fnv1a64:")
    with FrontEnd(lexicons=[GOLDEN / "lexicon.tsv"], rules=False, system_lexicon=False) as same:
        assert same.data_hash == golden.data_hash


def test_nlp_it_library_names_the_library():
    env = dict(os.environ, NLP_IT_LIBRARY="/nonexistent/libnlp_it_frontend.so")
    r = subprocess.run([sys.executable, "-c", "import nlp_it; nlp_it.phonemize('ciao')"],
                       env=env, capture_output=True, text=True)
    assert r.returncode != 0
    assert "/nonexistent/libnlp_it_frontend.so" in r.stderr


def test_the_wheel_in_a_fresh_virtual_environment(tmp_path):
    """The wheel built from the repository (NLP_IT_WHEEL names it; .ci/run builds it), installed offline into
    a fresh virtual environment, phonemizes with no NLP_IT_LIBRARY: the library, the module and the learned
    rules all come from the wheel. NLP_IT_LIBRARY still overrides."""
    wheel = os.environ.get("NLP_IT_WHEEL")
    if not wheel:
        pytest.skip("no wheel given (NLP_IT_WHEEL): .ci/run builds one and runs this test with it")
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", str(venv)], check=True)
    python = venv / "bin" / "python"
    r = subprocess.run([str(python), "-m", "pip", "install", "--no-index", "--no-deps", "--quiet", wheel],
                       capture_output=True, text=True)
    assert r.returncode == 0, r.stdout + r.stderr
    env = {k: v for k, v in os.environ.items() if k not in ("NLP_IT_LIBRARY", "PYTHONPATH")}
    script = ("import nlp_it; fe = nlp_it.FrontEnd(system_lexicon=False); print(nlp_it.__file__); "
              "print(fe.module_path); print(fe.phonemize('metodo')); print(nlp_it.phonemize('ciao a tutti'))")
    r = subprocess.run([str(python), "-c", script], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    where, module, learned, ipa = r.stdout.splitlines()
    assert where.startswith(str(venv)) and module.startswith(str(venv))
    assert learned == "ˈmɛ.to.do ‖"  # the learned tables' stress (the plain rules say meˈto.do)
    assert ipa == "ʧao a tut̚ti "
    env["NLP_IT_LIBRARY"] = "/nonexistent/libnlp_it_frontend.so"
    r = subprocess.run([str(python), "-c", script], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert r.returncode != 0 and "/nonexistent/libnlp_it_frontend.so" in r.stderr


def test_the_readme_example_runs_as_written(tmp_path, monkeypatch):
    """The README's Python block runs, and each line whose comment quotes a result gives that result."""
    readme = (ROOT / "README.md").read_text(encoding="utf-8").split("\n")
    blocks, block = [], None
    for line in readme:
        if line == "```python":
            block = []
        elif line.startswith("```") and block is not None:
            blocks.append(block)
            block = None
        elif block is not None:
            block.append(line)
    ours = [b for b in blocks if any("from nlp_it import" in line for line in b)]
    assert ours, "the README's Python example was not found"
    (tmp_path / "parole.tsv").write_text("buongiorno\tb-w-O-n|dZ-o1-r|J-o\n", encoding="utf-8")
    # A piper voice's config, cut down to the phonemes of the example.
    (tmp_path / "voce.onnx.json").write_text('{"phoneme_id_map": {"_": [0], "^": [1], "$": [2], " ": [3], "!": [4], "a": [14], "o": [27], "t": [32], "u": [33], "ɪ": [74], "ʃ": [96], "ˈ": [120], "ː": [122]}}', encoding="utf-8")
    monkeypatch.chdir(tmp_path)
    code = "\n".join(ours[0])
    exec(compile(code, "README.md", "exec"), {})
    # The quoted results, checked one statement at a time.
    scope = {}
    exec("from nlp_it import FrontEnd, Separator, phonemize\nfe = FrontEnd(lexicons=['parole.tsv'])", scope)
    checked = 0
    for line in ours[0]:
        if "# '" not in line:
            continue
        statement, comment = line.split("# '", 1)
        expected = comment.split("'", 1)[0]
        expression = statement.strip()
        assert eval(expression, scope) == expected, line
        checked += 1
    assert checked >= 2


def test_a_library_of_another_layout_is_refused():
    """The package's copies of the C structures must have the library's sizes; a library of another release
    is refused at load, naming both sizes, before any call could read or write the wrong bytes."""
    real = nlp_it._library.load()

    class OtherRelease:
        _name = "/somewhere/libnlp_it_frontend.so"
        nlp_it_version = real.nlp_it_version
        nlp_it_word_size = real.nlp_it_word_size
        nlp_it_speech_size = real.nlp_it_speech_size

        @staticmethod
        def nlp_it_format_size():
            return real.nlp_it_format_size() + 8

    nlp_it._library.check_structures(real)  # the library this package is tested with fits
    with pytest.raises(ImportError) as refused:
        nlp_it._library.check_structures(OtherRelease)
    message = str(refused.value)
    assert "/somewhere/libnlp_it_frontend.so" in message and "nlp_it_format" in message
    assert str(real.nlp_it_format_size() + 8) in message and "different versions" in message


def test_the_learned_rules_are_a_setting(tmp_path):
    # The default tables (beside the library), none, or a file of one's own: stress on the last letter.
    own = tmp_path / "rules.txt"
    own.write_text("stress\t\t0-\t1/1\n", encoding="utf-8")
    read = {
        setting: FrontEnd(system_lexicon=False, learned_rules=setting).phonemize("metodo")
        for setting in (True, False, own)
    }
    assert read == {True: "ˈmɛ.to.do ‖", False: "meˈto.do ‖", own: "me.toˈdɔ ‖"}
    with pytest.raises(NlpItError) as missing:
        FrontEnd(learned_rules=tmp_path / "none.txt")
    assert missing.value.status == 2 and "none.txt" in str(missing.value)
