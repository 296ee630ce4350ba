#!/bin/sh
# Fails when a binary holds any line of a table derived from GPL data (the learned rules), or with a STAMP
# (the table's learned_rules.checked) the fingerprint it gives, as a compiled-in constant would lie in either
# byte order: such tables and what is computed from them are data files read at run time, never compiled in.
# Usage: no_gpl_tables.sh [--stamp STAMP] TABLE PATH...
#        (each PATH a binary, or a folder whose ELF files are all checked)
set -eu
stamp=
if [ "${1-}" = --stamp ]; then
    stamp=$2
    shift 2
fi
table=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The bytes of a file as " xx xx ...", so that a run of bytes is found by grep -F at a byte boundary.
hexOf() { od -An -v -tx1 "$1" | tr -d '\n'; }
fingerprints=
if [ -n "$stamp" ]; then
    [ -f "$stamp" ] || { echo "no stamp $stamp" >&2; exit 1; }
    size=$(sed -n 's/^size \([0-9]*\)$/\1/p' "$stamp")
    hex=$(sed -n 's/^fingerprint \([0-9a-f]\{16\}\)$/\1/p' "$stamp")
    [ -n "$hex" ] || { echo "$stamp gives no fingerprint" >&2; exit 1; }
    [ "$size" = "$(wc -c < "$table" | tr -d ' ')" ] || { echo "$stamp is not the stamp of $table" >&2; exit 1; }
    big=$(echo "$hex" | sed 's/../ &/g')
    little=$(echo "$big" | tr ' ' '\n' | sed '/^$/d' | tac | sed 's/^/ /' | tr -d '\n')
    printf '%s\n%s\n' "$big" "$little" > "$work/fingerprints"
    fingerprints=$work/fingerprints
    # As for the lines: a binary holding the fingerprint is caught.
    {
        printf '\177ELF'
        for byte in $little; do printf "\\$(printf '%03o' "0x$byte")"; done
    } > "$work/planted_number"
    hexOf "$work/planted_number" | grep -q -F -f "$fingerprints" ||
        { echo "the check cannot see the fingerprint" >&2; exit 1; }
fi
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
        if [ -n "$fingerprints" ] && hexOf "$f" | grep -q -F -f "$fingerprints"; then
            echo "$f holds the fingerprint of $table given by $stamp" >&2
            found=1
        fi
    done
done
[ "$checked" -gt 0 ] || { echo "no binary found in $*" >&2; exit 1; }
echo "$checked binaries, none holds a line of $(basename "$table")${stamp:+ or its fingerprint}"
exit $found
