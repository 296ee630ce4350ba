#!/bin/sh
# Fails when a binary or library built under DIR has an empty or relative RUNPATH/RPATH entry: the loader
# reads those against the current directory, so a library planted there would be loaded.
set -eu
dir=$1
bad=0
checked=0
for f in $(find "$dir" -type f \( -name '*.so*' -o -perm -u+x \) ! -path '*/CMakeFiles/*'); do
    [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$f" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    [ -n "$paths" ] || continue
    # A leading, trailing or doubled ':' is an empty entry.
    case ":$paths:" in *::*) echo "$f: empty entry in [$paths]"; bad=1; continue ;; esac
    old_ifs=$IFS
    IFS=:
    for entry in $paths; do
        case $entry in /* | '$ORIGIN' | '$ORIGIN/'*) ;; *) echo "$f: relative entry '$entry' in [$paths]"; bad=1 ;; esac
    done
    IFS=$old_ifs
done
echo "$checked ELF files checked"
[ "$checked" -gt 0 ] && [ "$bad" -eq 0 ]
