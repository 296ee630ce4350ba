"""The Python package over the front end's C API: phonemize() on lists, FrontEnd, separators, spans,
errors, threads, and where the library comes from."""

import concurrent.futures
import os
import shutil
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


def test_citation_keeps_the_function_words_stress():
    kwargs = dict(lexicons=[GOLDEN / "lexicon.tsv"], rules=False, system_lexicon=False)
    with FrontEnd(citation=True, **kwargs) as dictionary:
        assert dictionary.phonemize(ROAD) == "ˈil̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖"
    assert phonemize("la mela", with_stress=True) == "la ˈmela "
    assert phonemize("la mela", with_stress=True, citation=True) == "ˈla ˈmela "


def test_phonemize_a_list_gives_one_result_per_text_in_order():
    out = phonemize(SENTENCES)
    assert len(out) == len(SENTENCES)
    assert out == [phonemize(s) for s in SENTENCES]
    assert out[1] == "" and out[3] == ""
    assert all("\n" not in o for o in out)
    assert phonemize(SENTENCES, njobs=4) == out
    assert phonemize(SENTENCES, prepend_text=True) == list(zip(SENTENCES, out))
    assert isinstance(phonemize("ciao"), str)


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
    with pytest.raises(ValueError):
        phonemize("ciao", language="en-us")
    with pytest.raises(NlpItError) as batch:
        golden.phonemize_many(["ciao", b"\xff"])
    assert batch.value.status == 2 and "text 1" in str(batch.value)


def test_output_formats_and_statuses_come_from_the_library(golden):
    from nlp_it import _library

    formats = nlp_it.output_formats()
    assert formats[0] == "tree" and {"ipa", "json", "transcribe"} <= set(formats)
    for name in formats:
        assert golden.output(ROAD, name), name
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


def test_pip_install_into_a_virtual_environment(tmp_path):
    """pip install ./python, offline, and the installed package used from elsewhere."""
    # Built from a copy, so that the source tree gets no build files.
    source = tmp_path / "source"
    shutil.copytree(ROOT / "python", source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True)
    python = venv / "bin" / "python"
    r = subprocess.run([str(python), "-m", "pip", "install", "--no-index", "--no-build-isolation", "--quiet",
                        str(source)], capture_output=True, text=True)
    assert r.returncode == 0, r.stdout + r.stderr
    env = dict(os.environ, NLP_IT_LIBRARY=os.environ.get("NLP_IT_LIBRARY", str(nlp_it._library.load()._name)))
    env.pop("PYTHONPATH", None)
    r = subprocess.run([str(python), "-c", "import nlp_it, sys; print(nlp_it.__file__); "
                        "print(nlp_it.phonemize('Il 3 marzo', strip=True))"],
                       cwd=tmp_path, env=env, capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    where, ipa = r.stdout.splitlines()
    assert str(venv) in where
    assert ipa == phonemize("Il 3 marzo", strip=True)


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
