#!/usr/bin/env bash
# The source check of the test command (scripts/check-sources.sh) on a small
# project of its own, whose faults a unity build with clang (as the test
# build compiles) does not show: a source that uses a type only an earlier
# file of its batch includes the header of, and a test macro of GoogleTest's
# form (an if/else behind a switch) under an if without braces, which only
# GCC warns about (-Wdangling-else). The unity build passes; the check, on
# a GCC configure file by file, fails naming each file and what the compiler
# said; once both are mended it passes. Then the same GCC-only warning in a
# test kit that three sources include first (which the check compiles once,
# precompiled, for all three), and in one that two include: the check fails
# naming the kit either way, and passes once the kit is mended. Each failing
# check runs twice and must fail the same way the second time; where the
# compiler cache (one of the test's own) is on and answers, that second run
# must also be answered by it, which the test then asserts. On a machine
# whose cache is switched off (CCACHE_DISABLE, or `disable` in its
# configuration) or absent, the test says that it leaves that part out and
# checks the rest.
#   usage: scripts/tests/check-sources-test.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/common.sh"
CHECK="$ROOT/scripts/check-sources.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export CCACHE_DIR="$WORK/ccache"
cat >CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(batched CXX)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_compile_options(-Wall -Wextra)
add_library(batched STATIC a.cpp b.cpp c.cpp)
target_include_directories(batched PRIVATE ${PROJECT_SOURCE_DIR})
CMAKE
printf '#pragma once\nstruct Shape { int sides; };\n' >shape.h
printf '#include "shape.h"\nint triangle() { return Shape{3}.sides; }\n' >a.cpp
# b.cpp uses Shape; the mended one includes its header.
printf 'int square() { return Shape{4}.sides; }\n' >b.cpp
cat >c.cpp <<'EOF'
void report();
#define EXPECT_POSITIVE(x) switch (0) case 0: default: if ((x) > 0) ; else report()
void check(bool wanted, int x) {
    if (wanted)
        EXPECT_POSITIVE(x);
}
EOF

failures=0
fail() {
  echo "FAIL: $1"
  [[ -n "${2:-}" ]] && sed 's/^/  /' <<<"$2"
  failures=$((failures + 1))
}

# Whether the compiler cache answered a compile since its counts were zeroed.
cache_hit() {
  ccache --print-stats | awk -F'\t' '$1 == "direct_cache_hit" && $2 > 0 { hit = 1 } END { exit !hit }'
}

# Whether the compiler cache answers here: a file compiled twice through it,
# with the builds' settings, is taken from it the second time. Not where
# the machine has no ccache, or has it switched off (CCACHE_DISABLE, or
# `disable` in its configuration) or unable to keep what it compiled.
cache_answers() {
  command -v ccache >/dev/null 2>&1 || return 1
  mkdir -p probe
  printf 'int probe() { return 1; }\n' >probe/probe.cpp
  ccache -z >/dev/null
  local i
  for i in 1 2; do
    env "${COMPILER_CACHE[@]}" ccache g++ -c probe/probe.cpp -o "probe/probe$i.o" >/dev/null 2>&1 ||
      return 1
  done
  cache_hit
}
CACHED=0
if cache_answers; then
  CACHED=1
else
  echo "check-sources-test: the compiler cache is absent or switched off here; that a check run" \
       "again is answered by it is not checked, the rest is"
fi

# check_twice: runs the check again after a run that failed with OUTPUT; the
# second run must fail and print the same, and where the compiler cache
# answers it must come from the cache.
check_twice() {
  local again status=0
  ((CACHED == 0)) || ccache -z >/dev/null
  again="$(bash "$CHECK" alone 2>&1)" || status=$?
  ((status != 0)) || fail "the check passed the second time" "$again"
  [[ "$again" == "$output" ]] || fail "the check printed otherwise the second time" \
    "$(diff <(echo "$output") <(echo "$again"))"
  ((CACHED == 0)) || cache_hit ||
    fail "the second check was not answered by the compiler cache" "$(ccache -s)"
}

# The unity build (one batch, clang) hides both.
status=0
output="$( (cmake -S . -B unity -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_UNITY_BUILD=ON >/dev/null &&
            build_checked unity) 2>&1)" || status=$?
((status == 0)) || fail "the unity build with clang does not pass as the test build would" "$output"

cmake -S . -B alone -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_UNITY_BUILD=OFF >/dev/null
status=0
output="$(bash "$CHECK" alone 2>&1)" || status=$?
if ((status == 0)); then
  fail "the check passed a source that compiles only in its batch and a GCC warning" "$output"
else
  [[ "$output" == *"== b.cpp:"*"Shape"* ]] || fail "the check does not name b.cpp and Shape" "$output"
  [[ "$output" == *"== c.cpp:"*"-Wdangling-else"* ]] || fail "the check does not name c.cpp and -Wdangling-else" "$output"
  [[ "$output" != *"== a.cpp:"* ]] || fail "the check names a.cpp, which compiles on its own" "$output"
  check_twice
fi

printf '#include "shape.h"\nint square() { return Shape{4}.sides; }\n' >b.cpp
sed -i 's/^    if (wanted)$/    if (wanted) {/; s/^        EXPECT_POSITIVE(x);$/        EXPECT_POSITIVE(x);\n    }/' c.cpp
status=0
output="$(bash "$CHECK" alone 2>&1)" || status=$?
((status == 0)) || fail "the check fails the mended sources" "$output"

# The kit: its check macro has GoogleTest's form, and its own helper uses
# it under an if without braces.
mkdir kit
cd kit
write_kit() {
  cat >CMakeLists.txt <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(kit CXX)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_compile_options(-Wall -Wextra)
add_library(kit STATIC $*)
target_include_directories(kit PRIVATE \${PROJECT_SOURCE_DIR})
CMAKE
  rm -rf alone
  cmake -S . -B alone -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_UNITY_BUILD=OFF >/dev/null
}
cat >kit.h <<'EOF'
#pragma once
void kitReport();
#define KIT_CHECK(x) switch (0) case 0: default: if (x) ; else kitReport()
inline void kitCheckPositive(bool wanted, int x) {
    if (wanted)
        KIT_CHECK(x > 0);
}
EOF
for name in one two three; do
  printf '// The %s test.\n#include "kit.h"\nvoid %sTest() { kitCheckPositive(true, 1); }\n' "$name" "$name" >"$name.cpp"
done
write_kit one.cpp two.cpp three.cpp
status=0
output="$(bash "$CHECK" alone 2>&1)" || status=$?
if ((status == 0)); then
  fail "the check passed a GCC warning in the first include of three sources" "$output"
else
  [[ "$output" == *"first includes shared by 3 sources"* ]] ||
    fail "the check did not share the kit among the three sources" "$output"
  [[ "$output" == *"== kit.h (the first include of 3 sources"*"kit.h:"*"-Wdangling-else"* ]] ||
    fail "the check does not name kit.h and -Wdangling-else" "$output"
  [[ "$output" != *"== one.cpp:"* ]] || fail "the check names one.cpp, which reads the kit precompiled" "$output"
  check_twice
fi
write_kit one.cpp two.cpp
status=0
output="$(bash "$CHECK" alone 2>&1)" || status=$?
if ((status == 0)); then
  fail "the check passed a GCC warning in the first include of two sources" "$output"
else
  [[ "$output" == *"== one.cpp:"*"kit.h:"*"-Wdangling-else"* ]] ||
    fail "the check does not name one.cpp, kit.h and -Wdangling-else" "$output"
  check_twice
fi
sed -i 's/^    if (wanted)$/    if (wanted) {/; s/^        KIT_CHECK(x > 0);$/        KIT_CHECK(x > 0);\n    }/' kit.h
write_kit one.cpp two.cpp three.cpp
status=0
output="$(bash "$CHECK" alone 2>&1)" || status=$?
((status == 0)) || fail "the check fails the mended kit" "$output"
[[ "$output" == *"first includes shared by 3 sources"* ]] ||
  fail "the check did not share the mended kit among the three sources" "$output"

if ((failures)); then
  echo "check-sources-test: $failures step(s) failed"
  exit 1
fi
echo "check-sources-test: every step as expected"
