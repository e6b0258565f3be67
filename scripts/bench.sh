#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them. The
# link benchmark runs twice: unpinned, and with all its threads on one CPU
# (the last one), where every hand-over between threads costs a switch.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF -DORVO_BENCH=ON
DECODE_LOG="$(mktemp)"
trap 'rm -f "$DECODE_LOG"' EXIT
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  if [[ "$(basename "$b")" == *_decode || "$(basename "$b")" == bench_ibis_load ]]; then
    "$b" "$@" | tee -a "$DECODE_LOG"
  else
    "$b" "$@"
  fi
  if [[ "$(basename "$b")" == bench_link ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $(basename "$b"), every thread on one CPU"
    taskset -c "$(($(nproc) - 1))" "$b" "$@"
  fi
done
# Every decoder's rate and its ratio to its collection floor, together.
echo "== decoding, every model"
grep -E '^[A-Z].*samples \(|decode, warm|collection floor' "$DECODE_LOG" || true
