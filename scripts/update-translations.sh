#!/usr/bin/env bash
# Refreshes the program's translation sources (corvid/translations/*.ts)
# from its code: every text the code passes through tr() (or translate())
# is added to each, untranslated, and a text the code no longer has is
# dropped. Translations already made are kept. Run it after changing texts;
# the test corvid_translations_tests fails while a text is missing.
# Usage: scripts/update-translations.sh [ts files...] (default: all of them)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LUPDATE="${LUPDATE:-lupdate}"
if (($#)); then
  ts=("$@")
else
  ts=("$ROOT"/corvid/translations/*.ts)
fi
list="$(mktemp)"
trap 'rm -f "$list"' EXIT
# The program's sources, not its tests.
(cd "$ROOT" && find corvid \( -name '*.cpp' -o -name '*.h' \) -not -path '*/tests/*' | LC_ALL=C sort) \
  | sed "s|^|$ROOT/|" >"$list"
# lupdate reads a source before the header of its class and says so; the
# context it gives the texts is right all the same.
"$LUPDATE" -silent -locations none -no-obsolete -no-ui-lines "@$list" -ts "${ts[@]}" 2>&1 \
  | { grep -v "Qualifying with unknown namespace/class" || true; } >&2
