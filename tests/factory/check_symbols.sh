#!/bin/sh
# Checks the module's dynamic symbol table: it exports exactly the seven entry points, needs libUtils, and
# imports nothing but host functions and what the compiler's runtime brings.
set -eu
lib="$1"
status=0

exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TtWwDdBbRrVviu]$/ {print $3}' |
           grep -v -E '^(_init|_fini|_edata|_end|__bss_start)$' | sort)
expected=$(printf '%s\n' IT_GetLegalLen IT_GetToken IT_Token2Word IT_Word2Phone IT_Word2Phrase \
           IT_createConverter LangCreate | sort)
if [ "$exported" != "$expected" ]; then
    echo "exported symbols differ from the seven entry points:"
    echo "$exported"
    status=1
fi

if ! readelf -d "$lib" | grep -q 'NEEDED.*\[libUtils\.so'; then
    echo "libUtils.so is not a needed library"
    status=1
fi

host='kvt_safe_calloc kvt_free kvt_strlen kvt_strcmp kvt_atoi kvt_wcslen kvt_wcscmp kvt_wcscpy kvt_wcsncpy
kvt_wcschr CStrCreate CStrDestroy CStrAppend CStrAppendC CStrLength CStrLastC CStrStr CStrErase SayAsCardinal
HConverter_create HConverter_add HConverter_setSayAs HConverter_delete HReplacer_create HReplacer_addRuleSet
HReplacer_delete NLPDIC_Create NLPDIC_Destroy TokenTagName WordTagName SyllableTagName PhoneTagName
PhonemeTagName BreakTagName SubTagName utt_walk_next_tag utt_walk_prev_tag item_parent item_daughter
item_add_daughter item_feat_wstring item_feat_present item_set_wstring IsHasInheritAtt IsIPAVowel
CreatePhonemeWord'
# Optional host functions: imported weak, so that a host library without them still loads the module.
optional='item_extensions item_extensions_size'
for sym in $optional; do
    if ! nm -D --undefined-only "$lib" | grep -q -E "^ *w $sym(@|$)"; then
        echo "optional host function not imported weak: $sym"
        status=1
    fi
done
# strrchr is the one C library function called by name; the rest come from the compiler and its runtime.
runtime='strrchr memcpy memmove memset __stack_chk_fail __cxa_finalize __gmon_start__ _ITM_registerTMCloneTable
_ITM_deregisterTMCloneTable'
for sym in $(nm -D --undefined-only "$lib" | awk '{print $NF}' | sed 's/@.*//'); do
    case "$sym" in __asan_*|__ubsan_*|__sanitizer_*|__tsan_*|__lsan_*) continue ;; esac
    found=0
    for allowed in $host $optional $runtime; do
        [ "$sym" = "$allowed" ] && found=1 && break
    done
    if [ $found -eq 0 ]; then
        echo "unexpected import: $sym"
        status=1
    fi
done
for sym in $(nm -D --defined-only "$lib" | awk '{print $3}'); do
    for h in $host; do
        if [ "$sym" = "$h" ]; then echo "module defines host function $sym"; status=1; fi
    done
done
exit $status
