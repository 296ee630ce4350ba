#!/bin/sh
# Runs the build tree's nlp-it and the Python package from a directory that holds a stand-in, under the name
# of every library they need, whose constructor leaves a mark: neither may load it.
set -eu
nlp_it=$1 frontend=$2 shim=$3 python_dir=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/nlp_it_planted.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
for f in "$nlp_it" "$frontend"; do
    readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | sort -u | while read -r name; do
    cp "$shim" "$work/$name"
done
[ -e "$work/libxml2.so.2" ] || { echo "no libxml2.so.2 among the needed libraries"; exit 1; }
cd "$work"
out=$("$nlp_it" --format ipa "ciao") || { echo "nlp-it failed"; exit 1; }
[ "$out" = "ˈʧa.o ‖" ] || { echo "nlp-it said: $out"; exit 1; }
[ ! -e planted-library-loaded ] || { echo "nlp-it loaded a library from the current directory"; exit 1; }
out=$(NLP_IT_LIBRARY="$frontend" PYTHONPATH="$python_dir" python3 -B -c \
    'import nlp_it; print(nlp_it.FrontEnd().phonemize("ciao"))') || { echo "python failed"; exit 1; }
[ -n "$out" ] || { echo "python said nothing"; exit 1; }
[ ! -e planted-library-loaded ] || { echo "the Python package loaded a library from the current directory"; exit 1; }
echo "no planted library loaded"
