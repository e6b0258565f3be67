# Sourced by the script tests. judge EXPECTED WHAT WORD STATUS OUTPUT THING:
# weighs a run of THING ("the build", "the check") that exited with STATUS
# and printed OUTPUT against EXPECTED (pass or fail) and WORD (empty, or a
# text the output must hold); a miss is printed under WHAT, with the
# output, and counted in `failures`.
failures=0
judge() {
  local expected="$1" what="$2" word="$3" status="$4" output="$5" thing="$6"
  if [[ "$expected" == pass && "$status" != 0 ]] || [[ "$expected" == fail && "$status" == 0 ]]; then
    echo "FAIL: $what: expected $thing to $expected; it printed:"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  elif [[ -n "$word" && "$output" != *"$word"* ]]; then
    echo "FAIL: $what: the output does not say \"$word\":"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  fi
}
