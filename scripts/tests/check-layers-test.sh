#!/usr/bin/env bash
# The layer check (scripts/check-layers.sh) over a small tree of its own:
# two layers, ground/ below ui/, each with a source, a folder outside the
# layers that holds no code (as resources/ holds data), and a CMakeLists.txt
# that builds the files of corvid/ with Qt and defines QT_NO_DEBUG_OUTPUT
# outside Debug, as the project's does, so that the check configures it in
# each of its configurations. One file is added per case (and, for some, a
# second one) with an include in one of the forms the compiler takes (from
# the root, relative to the file, in angle brackets, spread over lines
# continued with a backslash, with comments, as a digraph, named by a macro,
# of a header the build generates, in a branch that one configuration or
# one including file takes, after a #line); the check must refuse every
# include of a higher layer or of a folder outside the layers, whatever its
# form and whichever configuration takes it, every include the preprocessor
# cannot read or finds nowhere, and let every other include pass, comments
# and all. A case's lines are written with printf's %b: "\n" ends a line,
# "\\" is one backslash. The cases share one tree and its configured
# folders, so each configures in a moment.
#   usage: scripts/tests/check-layers-test.sh
set -euo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check-layers.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ROOT="$WORK/tree"
mkdir -p "$ROOT"
cat >"$ROOT/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(layers CXX)
set(CMAKE_CXX_STANDARD 17)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG_OUTPUT>)
find_package(Qt5 REQUIRED COMPONENTS Core)
file(GLOB_RECURSE sources CONFIGURE_DEPENDS corvid/*.cpp)
add_library(corvid_web OBJECT ${sources})
target_include_directories(corvid_web PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(corvid_web PRIVATE Qt5::Core)
CMAKE

# The tree without the files of the last case (its configured folders
# kept).
layers_tree() {
  rm -rf "$ROOT/corvid" "$ROOT/liborvo" "$ROOT/README.md"
  mkdir -p "$ROOT/corvid/ground/tests" "$ROOT/corvid/ui" "$ROOT/corvid/resources" "$ROOT/liborvo"
  printf '%s\n' '# Test tree' '' '- Layers of `corvid/`, bottom to top: `ground/`, `ui/`.' >"$ROOT/README.md"
  printf '#pragma once\n' >"$ROOT/corvid/ground/base.h"
  printf '#include "corvid/ground/base.h"\n' >"$ROOT/corvid/ground/base.cpp"
  printf '#pragma once\n#include "corvid/ground/base.h"\n' >"$ROOT/corvid/ui/view.h"
  printf '#include "corvid/ui/view.h"\n' >"$ROOT/corvid/ui/view.cpp"
  printf '#pragma once\n' >"$ROOT/corvid/resources/picture.inc"
  printf '#pragma once\n' >"$ROOT/liborvo/value.h"
}

# what|file added|its lines|pass or refuse|words of the refusal (after the
# file's name)|a second file|its lines
CASES=(
  'higher layer from the root|corvid/ground/a.cpp|#include "corvid/ui/view.h"|refuse|higher layer ui/'
  'higher layer relative to the file|corvid/ground/a.cpp|#include "../ui/view.h"|refuse|higher layer ui/'
  'higher layer in angle brackets|corvid/ground/a.cpp|#include <corvid/ui/view.h>|refuse|higher layer ui/'
  'higher layer relative, spaced|corvid/ground/a.cpp|  #  include   "./../ui/view.h"|refuse|higher layer ui/'
  'higher layer from a test folder|corvid/ground/tests/a_test.cpp|#include "../../ui/view.h"|refuse|higher layer ui/'
  'higher layer out of corvid/ and back|corvid/ground/a.cpp|#include "../../corvid/ui/view.h"|refuse|higher layer ui/'
  'outside the layers relative to the file|corvid/ui/a.cpp|#include "../resources/picture.inc"|refuse|in no layer'
  'outside the layers in angle brackets|corvid/ui/a.cpp|#include <corvid/resources/picture.inc>|refuse|in no layer'
  'lower layer from the root|corvid/ui/a.cpp|#include "corvid/ground/base.h"|pass|'
  'lower layer relative to the file|corvid/ui/a.cpp|#include "../ground/base.h"|pass|'
  'lower layer in angle brackets|corvid/ui/a.cpp|#include <corvid/ground/base.h>|pass|'
  'own layer beside the file|corvid/ui/a.cpp|#include "view.h"|pass|'
  'own layer from a test folder|corvid/ground/tests/a_test.cpp|#include "../base.h"|pass|'
  'outside corvid/|corvid/ground/a.cpp|#include "liborvo/value.h"|pass|'
  'a system header|corvid/ground/a.cpp|#include <QString>|pass|'
  'name on a continued line|corvid/ground/a.cpp|#include \\\n"corvid/ui/view.h"|refuse|higher layer ui/'
  'directive split by continued lines|corvid/ground/a.cpp|#inc\\\nlude \\\n  <corvid/ui/view.h>|refuse|higher layer ui/'
  'continued line from a test folder|corvid/ground/tests/a_test.cpp|  # \\\ninclude "../../ui/view.h"|refuse|higher layer ui/'
  'lower layer on a continued line|corvid/ui/a.cpp|#include \\\n"corvid/ground/base.h"|pass|'
  'a comment continued over an include|corvid/ground/a.cpp|// note \\\n#include "corvid/ui/view.h"|pass|'
  'digraph directive|corvid/ground/a.cpp|%:include "corvid/ui/view.h"|refuse|higher layer ui/'
  'comment before the directive|corvid/ground/a.cpp|/* c */ #include "corvid/ui/view.h"|refuse|higher layer ui/'
  'comment inside the directive|corvid/ground/a.cpp|#/**/include <corvid/ui/view.h>|refuse|higher layer ui/'
  'comment before a lower layer'"'"'s name|corvid/ui/a.cpp|#include /* c */ "corvid/ground/base.h"|pass|'
  'comment after a lower layer'"'"'s name|corvid/ui/a.cpp|#include "corvid/ground/base.h" // "corvid/ui/view.h"|pass|'
  'higher layer read twice, by two names|corvid/ground/a.cpp|#include "corvid/ui/view.h"\n#include "../ui/view.h"|refuse|corvid/ui/view.h of the higher layer ui/'
  'higher layer in a branch not taken|corvid/ground/a.cpp|#if 0\n#include "corvid/ui/view.h"\n#endif|pass|'
  'name from a macro|corvid/ground/a.cpp|#define UPWARD "corvid/ui/view.h"\n#include UPWARD|refuse|higher layer ui/'
  'name from a function-like macro|corvid/ground/a.cpp|#define NAMED(x) #x\n#include NAMED(corvid/ui/view.h)|refuse|higher layer ui/'
  'macro naming a lower layer|corvid/ui/a.cpp|#define DOWN "corvid/ground/base.h"\n#include DOWN|pass|'
  'undefined macro on a continued line|corvid/ground/a.cpp|#include \\\nUPWARD|refuse|expects'
  'generated file beside a test|corvid/ground/tests/a_test.cpp|#include "a_test.moc"|pass|'
  'generated name with a folder, found nowhere|corvid/ground/a.cpp|#include "corvid/ui/ui_view.h"|refuse|"corvid/ui/ui_view.h", found nowhere'
  'file found nowhere, relative|corvid/ground/a.cpp|#include "../ui/nothing.h"|refuse|"../ui/nothing.h", found nowhere'
  'quoted name found nowhere|corvid/ground/a.cpp|#include "nothing.h"|refuse|"nothing.h", found nowhere'
  # Each file is read on its own: another file's macro does not hide an
  # include (the old single reading of all files took a.cpp first).
  'hidden by a macro of another file|corvid/ground/b.cpp|#if !ORVO_QUIET\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/|corvid/ground/a.cpp|#define ORVO_QUIET 1'
  # Each configuration is asked: a branch that only some of them take.
  'only outside Debug|corvid/ground/a.cpp|#ifdef QT_NO_DEBUG_OUTPUT\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/'
  'only in Debug|corvid/ground/a.cpp|#ifndef QT_NO_DEBUG_OUTPUT\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/ (in the test, tsan and fuzz configurations)'
  'only where NDEBUG is defined|corvid/ground/a.cpp|#ifdef NDEBUG\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/ (in the release configuration)'
  'only with clang|corvid/ground/a.cpp|#ifdef __clang__\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/ (in the test, tsan and fuzz configurations)'
  'only in Debug, through a header|corvid/ground/a.cpp|#include "corvid/ground/choice.h"|refuse|corvid/ui/view.h of the higher layer ui/, through corvid/ground/choice.h (in the test, tsan and fuzz configurations)|corvid/ground/choice.h|#pragma once\n#ifndef QT_NO_DEBUG\n#include "corvid/ui/view.h"\n#endif'
  # The file names are the ones the compiler opened, whatever #line says.
  'after a #line naming another file|corvid/ground/a.cpp|#line 1 "other.cpp"\n#include "corvid/ui/view.h"|refuse|higher layer ui/'
  'after a #line naming a higher layer'"'"'s file|corvid/ui/a.cpp|#line 1 "corvid/ground/z.cpp"\n#include "corvid/ui/view.h"|pass|'
  # A header is read on its own where no source shows what it includes.
  'a header only a higher layer includes|corvid/ground/lone.h|#pragma once\n#include "corvid/ui/view.h"|refuse|higher layer ui/|corvid/ui/a.cpp|#include "corvid/ground/lone.h"'
  'a header whose includer hides its include|corvid/ground/quiet.h|#pragma once\n#ifndef ORVO_QUIET\n#include "corvid/ui/view.h"\n#endif|refuse|higher layer ui/|corvid/ground/a.cpp|#define ORVO_QUIET\n#include "corvid/ground/quiet.h"'
  'a header of the layer below read through its includer|corvid/ui/a.cpp|#include "corvid/ground/fine.h"|pass||corvid/ground/fine.h|#pragma once\n#include "corvid/ground/base.h"'
)

failures=0
for c in "${CASES[@]}"; do
  IFS='|' read -r what file line expected word other others <<<"$c"
  layers_tree
  mkdir -p "$(dirname "$ROOT/$file")"
  printf '%b\n' "$line" >"$ROOT/$file"
  if [[ -n "$other" ]]; then
    mkdir -p "$(dirname "$ROOT/$other")"
    printf '%b\n' "$others" >"$ROOT/$other"
  fi
  status=0
  output="$(bash "$CHECK" "$ROOT" 2>&1)" || status=$?
  if [[ "$expected" == pass ]]; then
    if ((status != 0)); then
      echo "FAIL: $what ($line in $file): refused: $output"
      failures=$((failures + 1))
    fi
  elif ((status == 0)); then
    echo "FAIL: $what ($line in $file): passed: $output"
    failures=$((failures + 1))
  elif [[ "$output" != *"$file"*"$word"* ]]; then
    echo "FAIL: $what ($line in $file): refused without naming the file and \"$word\": $output"
    failures=$((failures + 1))
  fi
done

if ((failures)); then
  echo "check-layers-test: $failures case(s) failed"
  exit 1
fi
echo "check-layers-test: every case as expected (${#CASES[@]} cases)"
