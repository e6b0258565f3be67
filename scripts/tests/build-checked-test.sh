#!/usr/bin/env bash
# The warning check of the build stages (build_checked in scripts/common.sh)
# on a project of two files: a warning fails the build that printed it and
# every later build of the same folder while the object that warned is up to
# date (Ninja prints nothing for it), also when another file changed or the
# build failed; once the code is mended the build passes, and keeps passing.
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
CMAKE
warning='int other();\nint main() { int unused = 0; return other(); }\n'
clean='int other();\nint main() { return other(); }\n'
printf "$warning" >main.cpp
printf 'int other() { return 0; }\n' >other.cpp
cmake -S . -B build -G Ninja >/dev/null

failures=0
# expect pass|fail WHAT [WORD]: build_checked's verdict on the folder, and a
# word its output must hold.
expect() {
  local expected="$1" what="$2" word="${3:-}" status=0 output
  output="$(build_checked build -- -k 0 2>&1)" || status=$?
  if [[ "$expected" == pass && "$status" != 0 ]] || [[ "$expected" == fail && "$status" == 0 ]]; then
    echo "FAIL: $what: expected the build to $expected; it printed:"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  elif [[ -n "$word" && "$output" != *"$word"* ]]; then
    echo "FAIL: $what: the output does not say \"$word\":"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  fi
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

if ((failures)); then
  echo "build-checked-test: $failures step(s) failed"
  exit 1
fi
echo "build-checked-test: every step as expected"
