#!/usr/bin/env bash
# Checks the library's C entries: every name in the list is an unmangled,
# defined text symbol, and the library defines no other Orvo-prefixed
# unmangled symbol. Usage: check_exports.sh LIBRARY LIST
set -euo pipefail
lib=$1 list=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm -D --defined-only "$lib" | awk 'NF == 3 { print $3, $2 }' | sort -u >"$work/symbols"
grep -vE '^(#|$)' "$list" | sort -u >"$work/listed"
# Listed names that are not text symbols.
awk '$2 == "T" { print $1 }' "$work/symbols" | sort -u >"$work/text"
comm -23 "$work/listed" "$work/text" >"$work/missing"
# Unmangled Orvo names (any kind) that are not listed.
awk '$1 ~ /^Orvo/ { print $1 }' "$work/symbols" | sort -u | comm -23 - "$work/listed" >"$work/extra"
status=0
if [[ -s $work/missing ]]; then
    echo "C entries missing or not text symbols:" >&2
    cat "$work/missing" >&2
    status=1
fi
if [[ -s $work/extra ]]; then
    echo "C-linkage symbols not in the list:" >&2
    cat "$work/extra" >&2
    status=1
fi
exit "$status"
