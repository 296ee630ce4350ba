#!/bin/sh
# The README's C example, compiled as written inside a main() against the built library, and run.
# Usage: readme_c_example.sh README INCLUDE_DIR LIBRARY CC WORK_DIR
set -eu
readme=$1 include=$2 library=$3 cc=$4 work=$5
mkdir -p "$work"
{
    printf '#include <stdio.h>\n#include <string.h>\n#include "nlp_it/frontend.h"\n'
    printf 'int main(void) {\n    const char* text = "Il 3 marzo, ore 10.";\n'
    sed -n '/^```c$/,/^```$/p' "$readme" | sed '1d;$d'
    printf '    return 0;\n}\n'
} > "$work/example.c"
"$cc" -std=c11 -Wall -Wextra -Werror -I"$include" "$work/example.c" "$library" -Wl,-rpath,"$(dirname "$library")" \
    -o "$work/example"
out=$("$work/example")
echo "$out"
[ "$out" = "il̚ ˈtre ˈmar̚.ʦo ‖ ˈo.re ˈdjɛ.ʧi ‖" ] || { echo "unexpected output" >&2; exit 1; }
