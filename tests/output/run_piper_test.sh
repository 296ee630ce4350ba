#!/bin/sh
# Runs piper_test.py with a Python that has piper-phonemize: $NLP_IT_PIPER_PYTHON when set (.ci/run makes
# a virtual environment from requirements.txt beside this script), else python3, where the test skips
# unless CI is set.
set -eu
py=${NLP_IT_PIPER_PYTHON:-python3}
exec "$py" -B -m pytest -q -p no:cacheprovider "$(dirname "$0")/piper_test.py"
