#!/usr/bin/env bash
# The warning check of the build stages (build_checked in scripts/common.sh)
# on a project of a few files: a warning fails the build that printed it and
# every later build of the same folder while the object that warned is up to
# date (Ninja prints nothing for it), also when another file changed or the
# build failed, or when the build that compiled it was another script's
# (build, which scripts/demo.sh and scripts/bench.sh use, or a build of one
# target); once the code is mended the build passes, and keeps passing; a
# step that warned and then left the project (its file deleted or renamed)
# fails no later build. And no script builds but through build_checked.
#   usage: scripts/tests/build-checked-test.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/common.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
cat >CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(warned CXX)
add_compile_options(-Wall -Wextra)
add_executable(warned main.cpp other.cpp)
# The files a later step adds or takes away.
file(GLOB parts CONFIGURE_DEPENDS part*.cpp)
add_library(parts STATIC ${parts} other.cpp)
CMAKE
warning='int other();\nint main() { int unused = 0; return other(); }\n'
clean='int other();\nint main() { return other(); }\n'
printf "$warning" >main.cpp
printf 'int other() { return 0; }\n' >other.cpp
cmake -S . -B build -G Ninja >/dev/null

source "$ROOT/scripts/tests/judge.sh"
# expect pass|fail WHAT [WORD]: build_checked's verdict on the folder, and a
# word its output must hold.
expect() {
  local expected="$1" what="$2" word="${3:-}" status=0 output
  output="$(build_checked build -- -k 0 2>&1)" || status=$?
  judge "$expected" "$what" "$word" "$status" "$output" "the build"
}

expect fail "the build that warned" "unused variable"
expect fail "the same folder built again, nothing to do" "unused variable"
printf 'int other() { return 1; }\n' >other.cpp
expect fail "another file rebuilt without warning" "main.cpp.o"
printf "$clean" >main.cpp
expect pass "the warning mended"
expect pass "built again after the mend"
# A build that fails keeps the warnings of what it compiled.
printf "$warning" >main.cpp
printf 'int other() { return missing; }\n' >other.cpp
expect fail "a failed build that warned" "unused variable"
printf 'int other() { return 0; }\n' >other.cpp
expect fail "the error mended, the warning kept" "unused variable"
printf "$clean" >main.cpp
expect pass "both mended"

# Another script's build (scripts/web-run.sh builds one test program,
# scripts/screens.sh one tool): what it compiled is recorded, so the next
# build of the whole folder fails while that object is up to date.
printf 'int other() { int unused = 0; return 0; }\n' >other.cpp
status=0
output="$(build_checked build --target parts 2>&1)" || status=$?
if ((status == 0)) || [[ "$output" != *"unused variable"* ]]; then
  echo "FAIL: a build of one target passed a warning:"
  sed 's/^/  /' <<<"$output"
  failures=$((failures + 1))
fi
expect fail "the whole folder after another build of one target warned" "other.cpp.o"
printf 'int other() { return 0; }\n' >other.cpp
expect pass "the target mended"

# A step that warned leaves the project: its file deleted, or renamed and
# mended under the new name.
printf 'int part2() { int unused = 0; return 0; }\n' >part2.cpp
expect fail "a new file that warns" "part2.cpp.o"
rm part2.cpp
expect pass "its file deleted"
printf 'int part3() { int unused = 0; return 0; }\n' >part3.cpp
expect fail "another new file that warns" "part3.cpp.o"
printf 'int part4() { return 0; }\n' >part4.cpp
rm part3.cpp
expect pass "renamed, and mended"
expect pass "built again after the rename"

# Every build of the scripts goes through build_checked: no script calls
# `cmake --build` or ninja to build but build_checked itself.
SCRIPTS="$ROOT/scripts"
builders="$(grep -nE 'cmake[[:space:]]+--build|(^|[^-_a-z])ninja[[:space:]]' "$SCRIPTS"/*.sh |
            grep -vE 'ninja[[:space:]][^|;]*-t[[:space:]]' |
            grep -v '^[^:]*/common\.sh:[0-9]*:  NINJA_STATUS="\[%f/%t\] " cmake --build "\$dir" "\$@"' |
            grep -v '^[^:]*:[0-9]*:[[:space:]]*#' || true)"
if [[ -n "$builders" ]]; then
  echo "FAIL: scripts that build without build_checked:"
  sed 's/^/  /' <<<"$builders"
  failures=$((failures + 1))
fi

if ((failures)); then
  echo "build-checked-test: $failures step(s) failed"
  exit 1
fi
echo "build-checked-test: every step as expected"
