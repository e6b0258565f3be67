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
# - the preprocessor cannot read a file of corvid/ (an include whose name
#   is no quoted or angled name, not even once its macros are expanded, or
#   one that names a file found nowhere).
# The compiler's preprocessor reads the includes, so every form it takes is
# seen as it takes it (comments, digraphs, lines continued with a
# backslash, names given by macros, includes in branches of #if that are
# not taken are left out) and each is followed to the file the compiler
# finds: "corvid/x/y.h", a path relative to the including file ("../x/y.h")
# or <corvid/x/y.h> (the checkout is the one include folder of the
# program's code; Qt's headers are found through pkg-config). A header that
# the build generates (a test's .moc file) is taken as an empty file of that
# name below the checkout.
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
# "including file<TAB>included file, below corvid/<TAB>the include as the
# preprocessor read it". One run of the preprocessor reads every file of
# corvid/, as one translation unit that includes each in turn, so each
# header is read once however many files include it (one run per file
# would take minutes). Its output keeps each include directive (-dI),
# followed by a line marker naming the file entered; an include of a
# header already read (#pragma once) enters nothing, and is followed here
# the way the compiler follows it: a quoted name beside the including file
# first, then below the root; an angled one below the root.
if ! command -v g++ >/dev/null 2>&1 || ! command -v pkg-config >/dev/null 2>&1; then
  echo "check-layers: needs g++ and pkg-config (scripts/test.sh installs them)" >&2
  exit 1
fi
if ! QT_FLAGS="$(pkg-config --cflags Qt5Core Qt5Gui Qt5Widgets Qt5Xml Qt5Network Qt5Test)"; then
  echo "check-layers: pkg-config finds no Qt 5 headers (scripts/test.sh installs them)" >&2
  exit 1
fi
read -r -a QT_FLAGS <<<"${QT_FLAGS//-I/-isystem }"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
GENERATED="$WORK/generated"
mkdir -p "$GENERATED"
find "$CORVID" \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort |
  sed 's/.*/#include "&"/' >"$WORK/all.cpp"
preprocess() (
  cd "$WORK" # in an empty folder a name found nowhere stays relative
  g++ -x c++ -std=c++17 -fPIC -w -I"$ROOT" "${QT_FLAGS[@]}" -idirafter "$GENERATED" "$@" all.cpp
)
# The headers found nowhere, which the build generates: the dependency list
# names them as written (-MG), each then made an empty file. A name with
# ".." or from the root is left missing: the preprocessor names it below.
preprocess -MM -MG -MT all | sed 's/\\$//' | tr ' ' '\n' | { grep -v '^\(/.*\|all:\|\)$' || true; } |
  while read -r name; do
    if [[ "$name" != *..* ]]; then
      mkdir -p "$GENERATED/$(dirname "$name")"
      : >"$GENERATED/$name"
    fi
  done
status=0
preprocess -E -dI -o "$WORK/all.i" 2>"$WORK/errors" || status=$?
if ((status != 0)) || [[ -s "$WORK/errors" ]]; then
  echo "check-layers: the preprocessor could not read corvid/:" >&2
  sed "s|$ROOT/||g" "$WORK/errors" | head -n 60 >&2
  failed=1
fi
INCLUDES=()
mapfile -t INCLUDES < <(
  awk -v root="$ROOT" -v corvid="$CORVID" -v work="$WORK" -v generated="$GENERATED" '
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
    # A generated header stands for one of that name below the root.
    function placed(path) {
      if (index(path, generated "/") == 1)
        return root substr(path, length(generated) + 1)
      return path
    }
    function record(target) {
      target = placed(target)
      if (index(target, corvid "/") == 1)
        print includer "\t" substr(target, length(corvid) + 2) "\t" written
      pending = 0
    }
    # The include read last entered no file: followed here.
    function follow(    folder, beside, below) {
      folder = includer
      sub(/\/[^\/]*$/, "", folder)
      beside = name ~ /^\// ? normal(name) : normal(folder "/" name)
      below = name ~ /^\// ? normal(name) : normal(root "/" name)
      if (opening == "\"" && present(beside))
        record(beside)
      else if (present(below))
        record(below)
      else if (present(generated "/" name))
        record(generated "/" name)
      pending = 0
    }
    # A line marker: # LINE "FILE" FLAGS, flag 1 entering FILE, 2 back in
    # it.
    /^# [0-9]+ "/ {
      file = $0
      sub(/^# [0-9]+ "/, "", file)
      flags = file
      sub(/"[^"]*$/, "", file)
      sub(/^.*"/, "", flags)
      file = normal(file ~ /^\// ? file : work "/" file)
      if (pending && flags ~ /(^| )1( |$)/)
        record(file)
      current = file
      next
    }
    pending { follow() }
    /^#include(_next)? [<"]/ {
      if (index(current, corvid "/") != 1)
        next
      written = $0
      sub(/^#include(_next)? /, "", written)
      opening = substr(written, 1, 1)
      name = substr(written, 2, length(written) - 2)
      includer = current
      pending = 1
    }
    END { if (pending) follow() }' "$WORK/all.i" | LC_ALL=C sort -u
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
