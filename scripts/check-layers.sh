#!/usr/bin/env bash
# Checks that the program's layers depend one way. The README's Layout names
# the layers of corvid/ from the bottom up on its line "Layers of corvid/,
# bottom to top: `a/`, `b/`, ..."; this fails when
# - a layer named there has no folder under corvid/, or corvid/ has a folder
#   with code that is not one of them (the folders without program code,
#   resources/ and translations/, stay beside them; translations/ has a test
#   of its own, which reads the sources and includes none of them);
# - a file of corvid/ (tests included) includes a file of a layer above its
#   own, or a corvid/ path outside the layers.
# It reads only the sources, so CI runs it before anything is built.
#   usage: scripts/check-layers.sh [root]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
README="$ROOT/README.md"
CORVID="$ROOT/corvid"

line="$(grep -m1 '^ *- *Layers of `corvid/`, bottom to top:' "$README" || true)"
if [[ -z "$line" ]]; then
  echo "check-layers: README.md names no layers (a line \"Layers of \`corvid/\`, bottom to top: ...\")" >&2
  exit 1
fi
mapfile -t LAYERS < <(grep -o '`[a-z]*/`' <<<"${line#*top:}" | tr -d '`/')
if ((${#LAYERS[@]} < 2)); then
  echo "check-layers: the README's layer line names fewer than two layers: $line" >&2
  exit 1
fi

declare -A RANK=()
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

failed=0
for layer in "${LAYERS[@]}"; do
  if [[ ! -d "$CORVID/$layer" ]]; then
    echo "check-layers: the README's layer $layer/ has no folder corvid/$layer/" >&2
    failed=1
  fi
done
for dir in "$CORVID"/*/; do
  name="$(basename "$dir")"
  [[ -n "${RANK[$name]+set}" ]] && continue
  if [[ -n "$(find "$dir" -path '*/tests' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | head -n 1)" ]] ||
     grep -rqs '#include "corvid/' "$dir"; then
    echo "check-layers: corvid/$name/ holds code but is no layer of the README's Layout" >&2
    failed=1
  fi
done

# Every quoted include of a corvid/ path, as "file<TAB>included path".
while IFS=$'\t' read -r file included; do
  from="${file#"$CORVID"/}"
  from="${from%%/*}"
  to="${included#corvid/}"
  to="${to%%/*}"
  [[ -n "${RANK[$from]+set}" ]] || continue # reported above
  if [[ -z "${RANK[$to]+set}" ]]; then
    echo "check-layers: ${file#"$ROOT"/} includes $included, which is in no layer" >&2
    failed=1
  elif ((RANK[$to] > RANK[$from])); then
    echo "check-layers: ${file#"$ROOT"/} ($from/) includes $included of the higher layer $to/" >&2
    failed=1
  fi
done < <(find "$CORVID" \( -name '*.cpp' -o -name '*.h' \) -print0 |
           xargs -0 awk '/^[ \t]*#[ \t]*include[ \t]*"corvid\// {
                           split($0, q, "\""); print FILENAME "\t" q[2] }')

if ((failed)); then
  echo "check-layers: the layers of corvid/ from the bottom up are: ${LAYERS[*]}" >&2
  exit 1
fi
echo "check-layers: corvid/ keeps its layers ${LAYERS[*]}"
