#!/usr/bin/env bash
# Checks that the program's layers depend one way. The README's Layout names
# the layers of corvid/ from the bottom up on its line "Layers of corvid/,
# bottom to top: `a/`, `b/`, ..."; this fails when
# - a layer named there has no folder under corvid/, or corvid/ has a folder
#   with code that is not one of them (the folders without program code,
#   resources/ and translations/, stay beside them; translations/ has a test
#   of its own, which reads the sources and includes none of them);
# - a file of corvid/ (tests included) includes a file of a layer above its
#   own, or a corvid/ path outside the layers;
# - a file of corvid/ has an include whose operand is not a quoted or angled
#   name (a macro, plain or function-like): what it names is known only to
#   the preprocessor, so the check could not follow it.
# Each include is followed to the file it names as the compiler finds it,
# whatever its form: "corvid/x/y.h", a path relative to the including file
# ("../x/y.h") or <corvid/x/y.h> (the checkout is the one include folder of
# the program's code). Lines continued with a backslash are joined first, as
# the compiler joins them, so a directive or its name may stand on a later
# line.
# It reads only the sources, so CI runs it before anything is built.
#   usage: scripts/check-layers.sh [root]
set -euo pipefail
# An absolute path without "." or "..": the includes are followed from it.
ROOT="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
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
# Every include in a file of corvid/ that names a file of corvid/, as
# "including file<TAB>included file, below corvid/<TAB>the include as
# written". A quoted name is looked for beside the including file first,
# then below the root; one in angle brackets below the root only. A name
# found in neither place (the build would fail on it) is taken below the
# root when it begins with corvid/, else beside the including file. An
# include that names no file as written gets "?" for the included file.
INCLUDES=()
mapfile -t INCLUDES < <(
  find "$CORVID" \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 awk -v root="$ROOT" -v corvid="$CORVID" '
      # The path without "." and "x/..", and without doubled slashes.
      function normal(path,    parts, n, i, kept, k, out) {
        n = split(path, parts, "/")
        k = 0
        for (i = 1; i <= n; i++) {
          if (parts[i] == "" || parts[i] == ".")
            continue
          if (parts[i] == ".." && k > 0 && kept[k] != "..") {
            k--
            continue
          }
          kept[++k] = parts[i]
        }
        out = ""
        for (i = 1; i <= k; i++)
          out = out "/" kept[i]
        return out == "" ? "/" : out
      }
      function present(path,    line, got) {
        got = (getline line < path)
        close(path)
        return got >= 0
      }
      FNR == 1 {
        folder = FILENAME
        sub(/\/[^\/]*$/, "", folder)
        continued = ""
      }
      # A backslash at the end of a line joins the next one to it.
      /\\[ \t\r]*$/ {
        line = continued $0
        sub(/\\[ \t\r]*$/, "", line)
        continued = line
        next
      }
      {
        $0 = continued $0
        continued = ""
      }
      /^[ \t]*#[ \t]*include([^_A-Za-z0-9]|$)/ {
        line = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
        opening = substr(line, 1, 1)
        if (opening != "<" && opening != "\"") {
          sub(/[ \t\r]+$/, "", line)
          print FILENAME "\t?\t" line
          next
        }
        closing = opening == "<" ? ">" : "\""
        name = substr(line, 2)
        end = index(name, closing)
        if (end == 0)
          next
        name = substr(name, 1, end - 1)
        beside = name ~ /^\// ? normal(name) : normal(folder "/" name)
        below = name ~ /^\// ? normal(name) : normal(root "/" name)
        if (opening == "\"" && present(beside))
          target = beside
        else if (present(below))
          target = below
        else if (opening == "<" || name ~ /^corvid\//)
          target = below
        else
          target = beside
        if (index(target, corvid "/") == 1)
          print FILENAME "\t" substr(target, length(corvid) + 2) "\t" opening name closing
      }'
)

for dir in "$CORVID"/*/; do
  name="$(basename "$dir")"
  [[ -n "${RANK[$name]+set}" ]] && continue
  includes_corvid=0
  for record in "${INCLUDES[@]}"; do
    if [[ "$record" == "$CORVID/$name/"* ]]; then
      includes_corvid=1
      break
    fi
  done
  if [[ -n "$(find "$dir" -path '*/tests' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | head -n 1)" ]] ||
     ((includes_corvid)); then
    echo "check-layers: corvid/$name/ holds code but is no layer of the README's Layout" >&2
    failed=1
  fi
done

for record in "${INCLUDES[@]}"; do
  IFS=$'\t' read -r file target written <<<"$record"
  if [[ "$target" == "?" ]]; then
    echo "check-layers: ${file#"$ROOT"/} includes $written, which is not a quoted or angled name (write the file's name)" >&2
    failed=1
    continue
  fi
  from="${file#"$CORVID"/}"
  from="${from%%/*}"
  to="${target%%/*}"
  [[ -n "${RANK[$from]+set}" ]] || continue # reported above
  if [[ -z "${RANK[$to]+set}" ]]; then
    echo "check-layers: ${file#"$ROOT"/} includes $written (corvid/$target), which is in no layer" >&2
    failed=1
  elif ((RANK[$to] > RANK[$from])); then
    echo "check-layers: ${file#"$ROOT"/} ($from/) includes $written (corvid/$target) of the higher layer $to/" >&2
    failed=1
  fi
done

if ((failed)); then
  echo "check-layers: the layers of corvid/ from the bottom up are: ${LAYERS[*]}" >&2
  exit 1
fi
echo "check-layers: corvid/ keeps its layers ${LAYERS[*]}"
