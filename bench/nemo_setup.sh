#!/bin/sh
# A virtual environment of its own for NeMo's text normalizer (nemo_text_processing, with pynini) from
# PyPI, for bench/nemo_compare.py; nothing of it goes into the project's build or tests.
#   bench/nemo_setup.sh [VENV]   (default build/nemo-venv)
set -eu
venv=${1:-build/nemo-venv}
python3 -m venv "$venv"
"$venv/bin/pip" install -q nemo_text_processing
echo "$venv/bin/python bench/nemo_compare.py"
