#!/usr/bin/env bash
# The instance check (scripts/check-instances.sh) on a small shared library
# built as the project's are (GCC, inline members hidden): a template
# declared as made by the library (extern template) passes when the library
# makes and exports every member; it fails, naming the member, when another
# file of the library made a hidden copy of an inline member without the
# declaration (the linker keeps the hidden one), and when the library does
# not make an instance its header declares.
#   usage: scripts/tests/check-instances-test.sh
set -euo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check-instances.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/box"
cd "$WORK"
cat >CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(box CXX)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
add_library(box SHARED box/made.cpp box/other.cpp)
target_include_directories(box PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(box PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
CMAKE
# The template, and the header that declares its instances.
cat >box/box.h <<'EOF'
#pragma once
template <typename T>
class __attribute__((visibility("default"))) Box {
public:
    explicit Box(T value) : value_(value) {}
    T value() const { return value_; }

private:
    T value_;
};
EOF
cat >box/made.h <<'EOF'
#pragma once
#include "box/box.h"
extern template class Box<int>;
extern template class Box<short>;
EOF
made='#include "box/made.h"\ntemplate class Box<int>;\ntemplate class Box<short>;\n'
# other.cpp: uses Box<short> through box.h alone (an inline copy of its
# own, hidden), or through made.h (the library's instance).
alone='#include "box/box.h"\nshort shortValue() { return Box<short>(3).value(); }\n'
declared='#include "box/made.h"\nshort shortValue() { return Box<short>(3).value(); }\n'

source "$(dirname "$CHECK")/tests/judge.sh"
# expect pass|fail WHAT [WORD]: builds the library and checks it.
expect() {
  local expected="$1" what="$2" word="${3:-}" status=0 output
  cmake --build build >/dev/null 2>&1 || { echo "FAIL: $what: the library does not build"; failures=$((failures + 1)); return; }
  output="$(bash "$CHECK" build box build/libbox.so box 2>&1)" || status=$?
  judge "$expected" "$what" "$word" "$status" "$output" "the check"
}

printf "$made" >box/made.cpp
printf "$declared" >box/other.cpp
cmake -S . -B build -G Ninja -DCMAKE_CXX_COMPILER=g++ >/dev/null
expect pass "every instance made and exported"
printf "$alone" >box/other.cpp
expect fail "a file that made a hidden copy without the declaration" "Box<short>::value() const"
printf "$declared" >box/other.cpp
printf '#include "box/made.h"\ntemplate class Box<int>;\n' >box/made.cpp
expect fail "an instance the library does not make" "Box<short>::Box(short)"
printf "$made" >box/made.cpp
expect pass "made again"

if ((failures)); then
  echo "check-instances-test: $failures step(s) failed"
  exit 1
fi
echo "check-instances-test: every step as expected"
