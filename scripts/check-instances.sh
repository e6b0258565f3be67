#!/usr/bin/env bash
# Checks that a shared library of the project exports every member of the
# template instances its headers declare as its own ("extern template class
# X<T>;", also through the macros that list them): a program built on the
# library calls those members from the library instead of making copies, so
# one that is missing or hidden there (a file of the library that made a
# copy of its own without the declaration makes the library's copy hidden)
# leaves every program that calls it without optimisation unable to link.
#
# The declaring headers of the library's folder are read as one translation
# unit with the flags of the library's own sources (from the build's
# compile_commands.json), without optimisation; each declaration there is
# followed by the instance's explicit definition, so the compiler emits
# every member the instance has. A small program that refers to each of
# those members is then linked against the library: the linker names each
# one the library does not export.
#   usage: scripts/check-instances.sh BUILD_DIR TARGET LIBRARY_FILE SOURCE_DIR
# e.g. scripts/check-instances.sh build/test liborvo build/test/lib/liborvo.so liborvo
set -euo pipefail
if (($# != 4)); then
  echo "usage: $0 BUILD_DIR TARGET LIBRARY_FILE SOURCE_DIR" >&2
  exit 2
fi
BUILD="$(cd "$1" && pwd)"
TARGET="$2"
LIBRARY="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
SOURCES="$(cd "$4" && pwd)"
COMMANDS="$BUILD/compile_commands.json"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "check-instances: $*" >&2
  exit 1
}
[[ -f "$COMMANDS" ]] || fail "$COMMANDS is missing (configure the build first)"
[[ -f "$LIBRARY" ]] || fail "$LIBRARY is missing (build $TARGET first)"

# The compile command of one of the target's own sources (a unity batch's
# in a unity build): its compiler and flags, without what names the source,
# the object and the precompiled header, without optimisation and without
# hiding inline members (the library's visibility is what is checked, not
# the probe's).
command="$(awk -v object="CMakeFiles/$TARGET.dir/" '
  /^  "command": / && index($0, object) { sub(/^  "command": "/, ""); sub(/",?$/, ""); print; exit }
' "$COMMANDS")"
[[ -n "$command" ]] || fail "no compile command of $TARGET in $COMMANDS"
# The command line as the shell reads it, its JSON escapes undone (CMake
# writes a quote in a definition as \", a backslash as \\).
command="$(sed 's/\\"/"/g; s/\\\\/\\/g' <<<"$command")"
eval "words=($command)"
# The first word is the compiler (the build's compiler launcher is not part
# of the command).
CXX="${words[0]}"
FLAGS=()
SANITIZERS=()
skip=0
for word in "${words[@]:1}"; do
  if ((skip)); then
    skip=0
    continue
  fi
  case "$word" in
    # The object, the dependency file, and a precompiled header given with
    # -include or (clang) -Xclang -include-pch -Xclang FILE: left out.
    -o | -MF | -MT | -MQ | -include | -Xclang) skip=1 ;;
    -c | -MD | -MMD | -O* | -fvisibility-inlines-hidden | -Winvalid-pch) ;;
    -fsanitize=*)
      FLAGS+=("$word")
      [[ "$word" == *fuzzer* ]] || SANITIZERS+=("$word")
      ;;
    *.c | *.cpp | *.cxx | *.cc) ;;
    *) FLAGS+=("$word") ;;
  esac
done

# The headers that declare instances: the library's, outside its tests.
mapfile -t HEADERS < <(find "$SOURCES" -path '*/tests' -prune -o -name '*.h' -print | LC_ALL=C sort |
                       xargs grep -lE 'extern template|\(extern\)' || true)
if ((${#HEADERS[@]} == 0)); then
  echo "check-instances: $TARGET declares no template instances"
  exit 0
fi
printf '#include "%s"\n' "${HEADERS[@]}" >"$WORK/declared.cpp"
(cd "$BUILD" && "$CXX" "${FLAGS[@]}" -O0 -E "$WORK/declared.cpp" -o "$WORK/declared.ii")

# Each declaration of the library's headers (the line markers say whose a
# line is; the standard library declares instances of its own) gets the
# explicit definition after it, and a function whose signature names the
# instance, so that the instance's name is read back from the object as the
# compiler spells it.
awk -v sources="$SOURCES/" '
  /^# [0-9]+ "/ {
    file = $0
    sub(/^# [0-9]+ "/, "", file)
    sub(/".*$/, "", file)
    own = index(file, sources) == 1
    print
    next
  }
  !own { print; next }
  {
    line = $0
    out = ""
    while (match(line, /extern[ \t]+template[ \t]+(class|struct)[ \t]+[^;]+;/)) {
      declaration = substr(line, RSTART, RLENGTH)
      instance = declaration
      sub(/^extern[ \t]+template[ \t]+(class|struct)[ \t]+/, "", instance)
      sub(/;$/, "", instance)
      n++
      out = out substr(line, 1, RSTART + RLENGTH - 1) " template class " instance ";" \
            " void orvo_instance_probe_" n "(" instance "*) {}"
      line = substr(line, RSTART + RLENGTH)
    }
    print out line
  }' "$WORK/declared.ii" >"$WORK/defined.ii"
(cd "$BUILD" && "$CXX" "${FLAGS[@]}" -O0 -w -x c++-cpp-output -c "$WORK/defined.ii" -o "$WORK/defined.o" 2>"$WORK/errors") ||
  { cat "$WORK/errors" >&2; fail "the declared instances do not compile as a unit"; }

# The instances as the compiler names them, then every symbol the object
# defines for them: their members, vtables and type information.
# The global symbols only: a constructor's or destructor's section group
# (C5, D5) names a symbol of its own that no one refers to.
nm --defined-only "$WORK/defined.o" | awk '$2 ~ /^[A-Zu]$/ { print $3 }' | LC_ALL=C sort -u >"$WORK/symbols"
c++filt <"$WORK/symbols" >"$WORK/names"
paste "$WORK/symbols" "$WORK/names" >"$WORK/both"
awk -F'\t' '
  FNR == NR {
    if (match($2, /orvo_instance_probe_[0-9]+\(/)) {
      instance = substr($2, RSTART + RLENGTH)
      sub(/\*\)$/, "", instance)
      instances[instance] = 1
    }
    next
  }
  {
    name = $2
    sub(/^(vtable|VTT|typeinfo|typeinfo name|construction vtable) for /, "", name)
    for (instance in instances)
      if (name == instance || index(name, instance "::") == 1) {
        print $1 "\t" $2
        break
      }
  }' "$WORK/both" "$WORK/both" | LC_ALL=C sort -u >"$WORK/required"
count="$(grep -c "orvo_instance_probe_" "$WORK/names" || true)"
members="$(wc -l <"$WORK/required")"
if ((members == 0)); then
  fail "found no member of the $count declared instances (the probe is broken)"
fi

# A program that refers to each of them, linked against the library as any
# program built on it links (the sanitizer runtime where the library was
# built with one). Position-independent, so every reference is a plain
# look-up of the symbol, whatever kind of symbol it is.
{
  i=0
  while IFS=$'\t' read -r symbol name; do
    echo "// $name"
    echo "extern \"C\" void orvo_instance_member_$i() __asm__(\"$symbol\");"
    i=$((i + 1))
  done <"$WORK/required"
  echo "void (*const orvo_instance_members[])() = {"
  for ((j = 0; j < i; j++)); do echo "    orvo_instance_member_$j,"; done
  echo "};"
  echo "int main() { return orvo_instance_members[0] == nullptr; }"
} >"$WORK/refer.cpp"
if ! (cd "$BUILD" && "$CXX" "${SANITIZERS[@]}" -std=c++17 -O0 -fPIC -pie "$WORK/refer.cpp" \
        -Wl,--no-as-needed "$LIBRARY" -o "$WORK/refer" 2>"$WORK/link"); then
  echo "check-instances: $(basename "$LIBRARY") does not export what its headers declare it provides:" >&2
  grep -o "undefined reference to .*" "$WORK/link" | LC_ALL=C sort -u | sed 's/^/  /' >&2 || cat "$WORK/link" >&2
  echo "(declare each such instance in a header that every file of the library using it includes," >&2
  echo " and make it in one file of the library)" >&2
  exit 1
fi
echo "check-instances: $(basename "$LIBRARY") exports the $members members of the $count instances its headers declare"
