#!/bin/sh
# Installs a build, moves the installed tree to another folder, and builds and runs C programs against the
# moved tree through each way a project finds it: CMake's NLP_IT::frontend (and the host targets), and
# pkg-config's nlp_it_frontend and nlp_it_host. Nothing may point back at the first prefix or the build.
# Usage: consume.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
cmake --install "$build" --prefix "$work/first" > "$work/install.log"
mv "$work/first" "$work/moved"
prefix=$work/moved
libdir=$(find "$prefix" -name libnlp_it_frontend.so -printf '%h\n' | head -n 1)

echo "-- the learned rules with their licence and their stamp beside them"
share=$prefix/share/nlp_it
for f in learned_rules.txt learned_rules.LICENSE learned_rules.checked; do
    [ -s "$share/$f" ] || { echo "$share/$f is not installed" >&2; exit 1; }
done
# The stamp is that of the text installed beside it, which is then not checked again at open.
grep -q -x "size $(wc -c < "$share/learned_rules.txt" | tr -d ' ')" "$share/learned_rules.checked" ||
    { echo "$share/learned_rules.checked is not the stamp of the installed learned_rules.txt" >&2; exit 1; }

echo "-- CMake: find_package(NLP_IT), NLP_IT::frontend"
cmake -S "$here/consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/cmake.log"
cmake --build "$work/cmake" > "$work/cmake-build.log"
"$work/cmake/frontend_consumer"
"$work/cmake/host_consumer" "$libdir/libNLP_IT.so"
"$work/cmake/consumer"

echo "-- pkg-config nlp_it_frontend, nlp_it_host"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
cc=${CC:-cc}
# shellcheck disable=SC2046
"$cc" -std=c11 -Wall -Wextra -Werror "$here/consumer/frontend_consumer.c" -o "$work/pc_frontend" \
    $(pkg-config --cflags --libs nlp_it_frontend) -Wl,-rpath,"$(pkg-config --variable=libdir nlp_it_frontend)"
"$work/pc_frontend"
# shellcheck disable=SC2046
"$cc" -std=c11 -Wall -Wextra -Werror "$here/consumer/host_consumer.c" -o "$work/pc_host" \
    $(pkg-config --cflags --libs --static nlp_it_host) -Wl,-rpath,"$(pkg-config --variable=libdir nlp_it_host)"
"$work/pc_host" "$(pkg-config --variable=module nlp_it_host)"
pkg-config --exists --print-errors nlp_it
case "$(pkg-config --cflags nlp_it_frontend)" in
    *"$work/first"*) echo "nlp_it_frontend.pc names the first prefix" >&2; exit 1 ;;
esac
echo "-- the moved tree serves C programs built through CMake and pkg-config"
