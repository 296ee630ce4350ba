#!/bin/sh
# Fails when a binary holds any line of a table derived from GPL data (the learned rules): such tables are
# data files read at run time, never compiled in.
# Usage: no_gpl_tables.sh TABLE PATH...   (each PATH a binary, or a folder whose ELF files are all checked)
set -eu
table=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every entry line (comments left out: their words could be anyone's).
grep -v '^#' "$table" | grep -v '^$' > "$work/lines"
[ -s "$work/lines" ] || { echo "no entries in $table" >&2; exit 1; }
# The check must see a table where there is one: a binary made of the table's bytes is caught.
{ printf '\177ELF'; cat "$table"; } > "$work/planted"
grep -q -a -F -f "$work/lines" "$work/planted" || { echo "the check cannot see the table" >&2; exit 1; }
found=0
checked=0
for path in "$@"; do
    if [ -d "$path" ]; then files=$(find "$path" -type f); else files=$path; fi
    for f in $files; do
        [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        checked=$((checked + 1))
        if grep -q -a -F -f "$work/lines" "$f"; then
            echo "$f holds lines of $table, e.g.: $(grep -a -o -m 1 -F -f "$work/lines" "$f" | head -n 1)" >&2
            found=1
        fi
    done
done
[ "$checked" -gt 0 ] || { echo "no binary found in $*" >&2; exit 1; }
echo "$checked binaries, none holds a line of $(basename "$table")"
exit $found
