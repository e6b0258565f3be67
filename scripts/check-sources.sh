#!/usr/bin/env bash
# Checks that every source of the project compiles on its own, without a
# warning, with GCC: the test, ThreadSanitizer and fuzz builds of
# scripts/test.sh compile in unity batches with clang, where a file that
# uses a header only an earlier file of its batch includes compiles, and
# where a warning only GCC gives (-Wdangling-else in a test macro's
# expansion, -Wmisleading-indentation...) is never printed; the default
# configure (`cmake -S . -B build -G Ninja`) and the release build compile
# file by file with GCC and fail on both.
#
# The folder given is a configure file by file with GCC (scripts/test.sh
# configures it with configure_sources of scripts/common.sh): the check
# makes the precompiled headers the build shares (GoogleTest, GoogleMock
# and Qt, as the test build shares them) and what the sources include that
# the build generates (AutoMoc's .moc files, AutoUic's headers), then runs
# the compiler over each source of the project
# with the flags of its compile command (compile_commands.json) and
# -fsyntax-only, JOBS at a time: the front end only, which gives every
# error and every warning the compiler finds without optimising. Any of
# them fails the check, naming each file with what the compiler said. A
# first include that many sources share is compiled once, on its own
# (below), and what it prints fails the check the same way, naming it.
#   usage: scripts/check-sources.sh BUILD_DIR
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/common.sh"
BUILD="$(cd "${1:?usage: check-sources.sh BUILD_DIR}" && pwd)"
COMMANDS="$BUILD/compile_commands.json"
if [[ ! -f "$COMMANDS" ]]; then
  echo "check-sources: $COMMANDS is missing (configure the folder first)" >&2
  exit 1
fi
# The sources the folder was configured from (the checkout, or the small
# project of scripts/tests/check-sources-test.sh).
SOURCE="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The compiles go through the compiler cache where the machine has one, with
# the builds' settings (scripts/common.sh): one that compiled before, in this
# folder or in a clone elsewhere, is answered with what the compiler printed
# then, warnings included, so a warning fails every run until it is mended.
# Its key covers the source and everything it includes, the precompiled
# headers it reads (their contents), the flags and the compiler, with the
# paths below the checkout taken relative to it; the compiler then names
# files by those relative paths too, which the report shortens as it
# shortens the whole ones.
CACHE=""
if ((${#COMPILER_CACHE[@]})); then
  export "${COMPILER_CACHE[@]}"
  CACHE=ccache
fi
export CACHE

# What the sources need before they compile. The precompiled headers,
# built by name through build_checked. The files AutoMoc and AutoUic
# generate (a test's .moc, a form's header): each target's step is run
# directly, as its build step runs it, because Ninja would first build
# every library the target links; what they print is checked as
# build_checked checks it.
mapfile -t HEADERS < <(cd "$BUILD" && ninja -t targets all |
  sed -n 's/^\([^:]*cmake_pch\.hxx\.[gp]ch\): .*/\1/p' | LC_ALL=C sort -u)
if ((${#HEADERS[@]})); then
  build_checked "$BUILD" -j "$JOBS" --target "${HEADERS[@]}"
fi
find "$BUILD" -name AutogenInfo.json -print0 |
  xargs -0 -r -P "$JOBS" -I{} cmake -E cmake_autogen {} "" >"$WORK/autogen.log" 2>&1 ||
  { cat "$WORK/autogen.log"; echo "check-sources: AutoMoc or AutoUic failed"; exit 1; }
if grep -qi 'warning' "$WORK/autogen.log"; then
  echo "check-sources: AutoMoc or AutoUic warned:"
  cat "$WORK/autogen.log"
  exit 1
fi

# Every compile command of a file of the checkout (not one the build
# generated), as "file<TAB>directory<TAB>command", the JSON escapes of the
# command undone.
awk -f "$ROOT/scripts/compile-commands.awk" "$COMMANDS" |
  awk -F'\t' -v root="$SOURCE/" -v build="$BUILD/" \
    'index($1, root) == 1 && index($1, build) != 1' >"$WORK/commands"
count="$(wc -l <"$WORK/commands")"
if ((count == 0)); then
  echo "check-sources: $COMMANDS names no source of $SOURCE" >&2
  exit 1
fi

# The words of a compile command without the compiler, the object and the
# dependency file: split_command COMMAND fills the array FLAGS and sets CXX.
split_command() {
  local words word skip=0
  eval "words=($1)"
  CXX="${words[0]}"
  FLAGS=()
  for word in "${words[@]:1}"; do
    if ((skip)); then
      skip=0
      continue
    fi
    case "$word" in
      -o | -MF | -MT | -MQ) skip=1 ;;
      -c | -MD | -MMD) ;;
      *) FLAGS+=("$word") ;;
    esac
  done
}

# Most of a test's time goes into the headers its first include brings
# (a test kit that includes the program, Qt and GoogleMock). Sources that
# begin with the same include (nothing but comments before it) and compile
# with the same flags share a precompiled form of that include, made once:
# each still reads exactly what it includes, in its order. Each group of
# three or more gets one, in place of the build's shared precompiled header
# (which a source can only take one of). GCC does not repeat what a
# precompiled header printed when a source reads it, so that header is
# made with every warning of its sources' flags, and what it printed is
# that header's report: a warning in it, or in what it includes, would
# otherwise reach no source's report.
awk '
  FNR == 1 { done = 0; comment = 0 }
  done { next }
  {
    line = $0
    if (comment) {
      if (!sub(/^.*\*\//, "", line)) next
      comment = 0
    }
    gsub(/\/\*.*\*\//, "", line)
    if (sub(/\/\*.*$/, "", line)) comment = 1
    sub(/\/\/.*$/, "", line)
    if (line ~ /^[ \t]*$/) next
    done = 1
    if (match(line, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">][ \t]*$/)) {
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
      sub(/[ \t]*$/, "", line)
      print FILENAME "\t" line
    }
  }' $(cut -f1 "$WORK/commands") >"$WORK/first-lines"
: >"$WORK/first"
n=0
while IFS=$'\t' read -r file directory command; do
  n=$((n + 1))
  written="$(awk -F'\t' -v file="$file" '$1 == file { print $2; exit }' "$WORK/first-lines")"
  [[ -n "$written" ]] || continue
  split_command "$command"
  name="${written:1:${#written}-2}"
  found=""
  [[ "$written" == \"* && -f "$(dirname "$file")/$name" ]] && found="$(dirname "$file")/$name"
  if [[ -z "$found" ]]; then
    for ((i = 0; i < ${#FLAGS[@]}; i++)); do
      dir=""
      case "${FLAGS[$i]}" in
        -I | -isystem | -iquote) dir="${FLAGS[$((i + 1))]:-}" ;;
        -I*) dir="${FLAGS[$i]#-I}" ;;
      esac
      [[ -n "$dir" && "$dir" != /* ]] && dir="$directory/$dir"
      if [[ -n "$dir" && -f "$dir/$name" ]]; then
        found="$dir/$name"
        break
      fi
    done
  fi
  [[ -n "$found" ]] || continue
  # The compiler and its flags without the source's own name and object,
  # which tell the groups apart.
  key="$CXX"
  for word in "${FLAGS[@]}"; do
    [[ "$word" == "$file" ]] || key+=" $word"
  done
  printf '%s\t%s\t%s\n' "$n" "$found" "$key" >>"$WORK/first"
done <"$WORK/commands"
mkdir -p "$BUILD/first-include"
rm -rf "${BUILD:?}/first-include/"*
# Each group's folder is named by the line of its first source, which is
# the same in every clone (the order in which awk walks its groups is not),
# so that the same header's first.h, and with it the keys of its sources'
# compiles in the compiler cache, is the same there too.
awk -F'\t' -v out="$BUILD/first-include" '
  {
    key = $2 "\t" $3
    if (!(key in first))
      first[key] = $1
    members[key] = members[key] "\t" $1; size[key]++; example[key] = $1
  }
  END {
    for (key in size)
      if (size[key] >= 3) {
        n = first[key]
        split(key, part, "\t")
        print n "\t" part[1] "\t" example[key] > (out "/groups")
        m = split(members[key], file, "\t")
        for (i = 2; i <= m; i++) print file[i] "\t" out "/" n "/first.h"
      }
  }' "$WORK/first" >"$WORK/grouped"
# make_header N HEADER EXAMPLE: the precompiled form of HEADER, made with
# the flags of the source EXAMPLE (its line in WORK/commands) of its group,
# without the build's shared precompiled header; what the compiler printed
# goes to first-include/N/log. The header is named relative to first.h, so
# that first.h, and with it the precompiled form's key in the compiler
# cache, is the same in every clone.
make_header() {
  local n="$1" header="$2" directory command flags=() i
  IFS=$'\t' read -r example directory command < <(sed -n "$3p" "$WORK/commands")
  split_command "$command"
  for ((i = 0; i < ${#FLAGS[@]}; i++)); do
    case "${FLAGS[$i]}" in
      -include) i=$((i + 1)) ;;
      -Winvalid-pch | "$example") ;;
      *) flags+=("${FLAGS[$i]}") ;;
    esac
  done
  mkdir -p "$BUILD/first-include/$n"
  printf '#include "%s"\n' "$(realpath -m --relative-to="$BUILD/first-include/$n" "$header")" \
    >"$BUILD/first-include/$n/first.h"
  (cd "$directory" && $CACHE "$CXX" "${flags[@]}" -fdiagnostics-color=never -x c++-header \
    "$BUILD/first-include/$n/first.h" -o "$BUILD/first-include/$n/first.h.gch") \
    >"$BUILD/first-include/$n/log" 2>&1 || rm -f "$BUILD/first-include/$n/first.h.gch"
}
export -f make_header split_command
export WORK BUILD
if [[ -s "$BUILD/first-include/groups" ]]; then
  echo "check-sources: $(wc -l <"$BUILD/first-include/groups") first includes shared by $(wc -l <"$WORK/grouped") sources, made first"
  tr '\n' '\0' <"$BUILD/first-include/groups" |
    xargs -0 -r -P "$JOBS" -n 1 bash -c 'IFS=$'"'"'\t'"'"' read -r n header example <<<"$1"; make_header "$n" "$header" "$example"' _
fi

# check_one N LINE: one source with -fsyntax-only; what the compiler printed
# goes to WORK/<n>.out, which stays empty when it compiled cleanly.
check_one() {
  local n="$1" file directory command flags=() first="" i status=0
  IFS=$'\t' read -r file directory command <<<"$2"
  split_command "$command"
  first="$(awk -F'\t' -v n="$n" '$1 == n { print $2; exit }' "$WORK/grouped")"
  if [[ -n "$first" && -f "$first.gch" ]]; then
    # Its first include, precompiled, in place of the build's header.
    flags=(-include "$first" -Winvalid-pch)
    for ((i = 0; i < ${#FLAGS[@]}; i++)); do
      if [[ "${FLAGS[$i]}" == -include ]]; then
        i=$((i + 1))
      else
        flags+=("${FLAGS[$i]}")
      fi
    done
  else
    flags=("${FLAGS[@]}")
  fi
  # GCC need not collect its garbage while a file's front end runs (a
  # large test takes about 450 MB either way), which saves a tenth of its
  # time.
  if [[ " $GCC_COMPILERS " == *" $CXX "* ]]; then
    flags+=(--param ggc-min-expand=1000 --param ggc-min-heapsize=2097152)
  fi
  (cd "$directory" && $CACHE "$CXX" "${flags[@]}" -fsyntax-only -fdiagnostics-color=never) \
    >"$WORK/$n.out" 2>&1 || status=$?
  if ((status != 0)) && [[ ! -s "$WORK/$n.out" ]]; then
    echo "the compiler ended with status $status" >"$WORK/$n.out"
  fi
  return 0
}
export -f check_one
# The compilers of the commands that are GCC's.
GCC_COMPILERS=""
for compiler in $(cut -f3 "$WORK/commands" | awk '{ print $1 }' | LC_ALL=C sort -u); do
  if "$compiler" --version 2>/dev/null | grep -q 'Free Software Foundation'; then
    GCC_COMPILERS+=" $compiler"
  fi
done
export GCC_COMPILERS

echo "check-sources: $count sources, each on its own, $JOBS at a time"
n=0
while IFS= read -r line; do
  n=$((n + 1))
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  check_one "$n" "$line" &
done <"$WORK/commands"
wait

# The compiler names a file by its whole path, or (the paths below the
# checkout being relative for the compiler cache) relative to the build
# folder, a header that a first include reads as
# first-include/N/../../../liborvo/x.h: both are shortened to the file's
# path in the checkout.
tidy_paths() {
  UP="$(realpath -m --relative-to="$BUILD" "$SOURCE")/" SOURCE="$SOURCE/" perl -pe '
    1 while s#(?<![^\s/(])(?!\.\./)[^\s/:()]+/\.\./##;
    s#\Q$ENV{SOURCE}\E##g;
    s#(?<![^\s(])\Q$ENV{UP}\E##g'
}

# A shared first include that printed something fails as a source does.
# One that did not compile at all is left to its sources, which then read
# it themselves and print what it has.
failed=0
headers_failed=0
if [[ -s "$BUILD/first-include/groups" ]]; then
  while IFS=$'\t' read -r n header _; do
    log="$BUILD/first-include/$n/log"
    if [[ -f "$BUILD/first-include/$n/first.h.gch" && -s "$log" ]]; then
      headers_failed=$((headers_failed + 1))
      echo "== ${header#"$SOURCE"/} (the first include of $(grep -c "/$n/first.h\$" "$WORK/grouped") sources, on its own):"
      head -n 40 "$log" | tidy_paths
    fi
  done <"$BUILD/first-include/groups"
fi
rm -rf "${BUILD:?}/first-include"

n=0
while IFS=$'\t' read -r file _; do
  n=$((n + 1))
  if [[ -s "$WORK/$n.out" ]]; then
    failed=$((failed + 1))
    echo "== ${file#"$SOURCE"/}:"
    head -n 40 "$WORK/$n.out" | tidy_paths
  fi
done <"$WORK/commands"
if ((failed || headers_failed)); then
  ((headers_failed == 0)) ||
    echo "check-sources: $headers_failed shared first include(s) do not compile without a warning (README.md, Builds, Warnings)"
  ((failed == 0)) ||
    echo "check-sources: $failed of $count sources do not compile on their own without a warning (README.md, Builds, Warnings)"
  exit 1
fi
echo "check-sources: every one of the $count sources compiles on its own without a warning"
