#!/usr/bin/env bash
# The layer check (scripts/check-layers.sh) over small trees of its own:
# two layers, ground/ below ui/, and a folder outside the layers that holds
# no code (as resources/ holds data). One file is added per case with one
# include in one of the forms the compiler takes (from the root, relative
# to the file, in angle brackets, spread over lines continued with a
# backslash, with comments, as a digraph, named by a macro, of a header the
# build generates); the check must refuse every include of a higher layer
# or of a folder outside the layers, whatever its form, and every include
# the preprocessor cannot read, and let every other include pass, comments
# and all. A case's lines are written with printf's %b: "\n" ends a line,
# "\\" is one backslash.
#   usage: scripts/tests/check-layers-test.sh
set -euo pipefail
CHECK="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check-layers.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

layers_tree() {
  local root="$1"
  mkdir -p "$root/corvid/ground/tests" "$root/corvid/ui" "$root/corvid/resources" "$root/liborvo"
  printf '%s\n' '# Test tree' '' '- Layers of `corvid/`, bottom to top: `ground/`, `ui/`.' >"$root/README.md"
  printf '#pragma once\n' >"$root/corvid/ground/base.h"
  printf '#pragma once\n#include "corvid/ground/base.h"\n' >"$root/corvid/ui/view.h"
  printf '#pragma once\n' >"$root/corvid/resources/picture.inc"
  printf '#pragma once\n' >"$root/liborvo/value.h"
}

# what|file added|its include line|pass or refuse|a word of the refusal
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
  'higher layer already read, as a second name|corvid/ground/a.cpp|#include "corvid/ui/view.h"\n#include "../ui/view.h"|refuse|"../ui/view.h" (corvid/ui/view.h) of the higher layer ui/'
  'higher layer in a branch not taken|corvid/ground/a.cpp|#if 0\n#include "corvid/ui/view.h"\n#endif|pass|'
  'name from a macro|corvid/ground/a.cpp|#define UPWARD "corvid/ui/view.h"\n#include UPWARD|refuse|higher layer ui/'
  'name from a function-like macro|corvid/ground/a.cpp|#define NAMED(x) #x\n#include NAMED(corvid/ui/view.h)|refuse|higher layer ui/'
  'macro naming a lower layer|corvid/ui/a.cpp|#define DOWN "corvid/ground/base.h"\n#include DOWN|pass|'
  'undefined macro on a continued line|corvid/ground/a.cpp|#include \\\nUPWARD|refuse|expects'
  'generated file beside a test|corvid/ground/tests/a_test.cpp|#include "a_test.moc"|pass|'
  'generated file of a higher layer|corvid/ground/a.cpp|#include "corvid/ui/ui_view.h"|refuse|higher layer ui/'
  'file found nowhere|corvid/ground/a.cpp|#include "../ui/nothing.h"|refuse|nothing.h'
)

failures=0
n=0
for c in "${CASES[@]}"; do
  IFS='|' read -r what file line expected word <<<"$c"
  n=$((n + 1))
  root="$WORK/$n"
  layers_tree "$root"
  printf '%b\n' "$line" >"$root/$file"
  status=0
  output="$(bash "$CHECK" "$root" 2>&1)" || status=$?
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
echo "check-layers-test: every case as expected"
