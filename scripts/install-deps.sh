#!/bin/sh
# Installs what a fresh Debian machine lacks to build and test the project.
# Usage: scripts/install-deps.sh [--bench]   (--bench adds what the benchmarks compare against)
set -eu
# espeak-ng: the backend of phonemizer, which the Python tests compare phonemize() with. festival and the
# festvox-ita* voices: nlp-it --wav (festival-dev builds its plugin).
packages="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libgtest-dev libgmock-dev libbenchmark-dev
libicu-dev libxml2-dev libcli11-dev nlohmann-json3-dev fortunes-it festlex-ifd valgrind python3 python3-pytest
python3-venv python3-setuptools python3-pip parallel espeak-ng festival
festival-dev festvox-itapc16k festvox-italp16k"
if [ "${1:-}" = "--bench" ]; then
    packages="$packages libespeak-ng-dev espeak-ng-data manpages-it sox hyperfine"
fi
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
