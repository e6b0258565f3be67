#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them. The
# link benchmark runs twice: unpinned, and with all its threads on one CPU
# (the last one), where every hand-over between threads costs a switch. The
# full sync runs with all its threads on one CPU, so that its CPU time and
# the stand-ins' are counted alike; the figures measured before the sync's
# connection was shared stand beside it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF -DORVO_BENCH=ON
DECODE_LOG="$(mktemp)"
trap 'rm -f "$DECODE_LOG"' EXIT
last_cpu="$(($(nproc) - 1))"
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  if [[ "$name" == bench_heron_sync ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    echo "   before: the run's CPU time 3.4x the stand-ins' (100 exercises; 3.9x at 250);"
    echo "   peak memory +0.32 MB per exercise; 44 connections for 19 requests (10 exercises)"
    echo "   before the request bodies were written directly and the type look-ups made once:"
    echo "   2.42-2.48x (medians of 5: run 354-360 ms, stand-ins 147-148 ms CPU); after: 2.21x"
    taskset -c "$last_cpu" "$b" "$@"
    # What a run keeps per exercise shows between a short and a long list:
    # the peak of 250 exercises is to stay within 1.2x that of 10.
    echo "== $name, 10 and 250 exercises, every thread on one CPU"
    echo "   before: peak growth 3.5 MB at 10, 36.2 MB at 250 (every exercise's samples kept;"
    echo "   the web service's copies of the posts counted too), about 1.8x"
    for count in 10 250; do
      HERON_SYNC_EXERCISES="$count" taskset -c "$last_cpu" "$b" "$@"
    done
    continue
  fi
  echo "== $name"
  if [[ "$name" == *_decode || "$name" == bench_ibis_load ]]; then
    "$b" "$@" | tee -a "$DECODE_LOG"
  else
    "$b" "$@"
  fi
  if [[ "$name" == bench_link ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    taskset -c "$last_cpu" "$b" "$@"
  fi
done
# Every decoder's rate and its ratio to its collection floor, together.
echo "== decoding, every model"
grep -E '^[A-Z].*samples \(|decode, warm|collection floor' "$DECODE_LOG" || true
