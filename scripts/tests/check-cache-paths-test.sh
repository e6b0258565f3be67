#!/usr/bin/env bash
# The check of the compile commands' paths (scripts/check-cache-paths.sh) on
# a small project, configured once for each case: the checkout and the build
# folder pass where the compiler cache takes them relative (the source, the
# output, include folders, a first include, clang's precompiled header, a
# prefix map); a macro naming a file of the checkout or of the build folder,
# and a path handed to the compiler itself past the driver, fail, naming the
# word.
#   usage: scripts/tests/check-cache-paths-test.sh
set -euo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check-cache-paths.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/box/include"
cd "$WORK/box"
printf 'int box() { return 1; }\n' >box.cpp
printf '#pragma once\n' >include/first.h

source "$(dirname "$CHECK")/tests/judge.sh"
# expect pass|fail WHAT WORD CMAKE: configures the project with the line
# CMAKE added, in a build folder inside it (as the scripts' are) or, with
# WHAT beginning "outside:", beside it, and checks the folder.
expect() {
  local expected="$1" what="$2" word="$3" line="$4" build="$WORK/box/build" status=0 output
  [[ "$what" == outside:* ]] && build="$WORK/build"
  rm -rf "$build"
  {
    echo 'cmake_minimum_required(VERSION 3.16)'
    echo 'project(box CXX)'
    echo 'set(CMAKE_EXPORT_COMPILE_COMMANDS ON)'
    echo 'add_library(box STATIC box.cpp)'
    echo 'target_include_directories(box PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR})'
    echo "$line"
  } >CMakeLists.txt
  if ! cmake -S . -B "$build" -G Ninja >"$WORK/configure.log" 2>&1; then
    echo "FAIL: $what: the project does not configure:"
    sed 's/^/  /' "$WORK/configure.log"
    failures=$((failures + 1))
    return
  fi
  output="$(bash "$CHECK" "$build" 2>&1)" || status=$?
  word="${word//@SOURCE@/$WORK/box}"
  judge "$expected" "$what" "${word//@BUILD@/$build}" "$status" "$output" "the check"
}

expect pass "source, output and include folders" "" ''
expect pass "a first include, a precompiled header, a prefix map" "" \
  'target_compile_options(box PRIVATE -include ${PROJECT_SOURCE_DIR}/include/first.h
     "SHELL:-Xclang -include-pch -Xclang ${PROJECT_BINARY_DIR}/first.h.pch"
     -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)'
expect fail "a macro naming a fixture of the checkout" '-DFIXTURES=\"@SOURCE@/fixtures\"' \
  'target_compile_definitions(box PRIVATE FIXTURES="${PROJECT_SOURCE_DIR}/fixtures")'
expect fail "a macro naming a program of the build folder" '-DPROGRAM=\"@BUILD@/box\"' \
  'target_compile_definitions(box PRIVATE PROGRAM="${PROJECT_BINARY_DIR}/box")'
expect fail "a first include handed to clang past its driver" "-Xclang @SOURCE@/include/first.h" \
  'target_compile_options(box PRIVATE "SHELL:-Xclang -include -Xclang ${PROJECT_SOURCE_DIR}/include/first.h")'
expect fail "outside: include folders in a build folder outside the checkout" "-I@BUILD@" ''

if ((failures)); then
  echo "check-cache-paths-test: $failures case(s) failed"
  exit 1
fi
echo "check-cache-paths-test: every case as expected"
