#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them. The
# link benchmark runs twice: unpinned, and with all its threads on one CPU
# (the last one), where every hand-over between threads costs a switch. The
# full sync runs with all its threads on one CPU, so that its CPU time and
# the stand-ins' are counted alike; the figures measured before the sync's
# connection was shared stand beside it. The exercise export runs on one
# CPU too, its cases repeated and interleaved. The settings window's page
# switches run offscreen, each page beside what it took before. A benchmark
# whose own checks fail (bench/checks.h: a comparison of unlike work, a
# measured run that did not end as it should) is named, the others still
# run, and the script ends with a failure listing each such run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF -DORVO_BENCH=ON
DECODE_LOG="$(mktemp)"
DEMO_OUT="$(mktemp -d)"
trap 'rm -rf "$DECODE_LOG" "$DEMO_OUT"' EXIT
last_cpu="$(($(nproc) - 1))"
FAILED=()
# measured <label> <command...>: runs one benchmark run; one that fails is
# noted under its label.
measured() {
  local label="$1" status=0
  shift
  "$@" || status=$?
  if ((status != 0)); then
    echo "== $label FAILED (exit status $status)"
    FAILED+=("$label")
  fi
}
# decoding <command...>: a decoder's run, its output kept for the table of
# every decoder at the end too.
decoding() {
  "$@" | tee -a "$DECODE_LOG"
}
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  if [[ "$name" == bench_heron_sync ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    echo "   before: the run's CPU time 3.4x the stand-ins' (100 exercises; 3.9x at 250);"
    echo "   peak memory +0.32 MB per exercise; 44 connections for 19 requests (10 exercises)"
    echo "   before the request bodies were written directly and the type look-ups made once:"
    echo "   2.42-2.48x (medians of 5: run 354-360 ms, stand-ins 147-148 ms CPU); after: 2.21x, and 2.13x with the cheaper conversion;"
    echo "   before the bodies were written without a DOM and a single sport's samples and laps"
    echo "   converted once: 2.14-2.17x (median of 7, 1.97x with the bodies written straight)"
    measured "$name" taskset -c "$last_cpu" "$b" "$@"
    # What a run keeps per exercise shows between a short and a long list:
    # the peak of 250 exercises is to stay within 1.2x that of 10.
    echo "== $name, 10 and 250 exercises, every thread on one CPU"
    echo "   before: peak growth 3.5 MB at 10, 36.2 MB at 250 (every exercise's samples kept;"
    echo "   the web service's copies of the posts counted too), about 1.8x"
    for count in 10 250; do
      measured "$name, $count exercises" env HERON_SYNC_EXERCISES="$count" \
        taskset -c "$last_cpu" "$b" "$@"
    done
    # The same 100 exercises against a web service that treats its kept
    # connections as real web fronts do: each round ends done with every
    # exercise held and sent once, or the benchmark reports an error.
    # A service that processes every tenth exercise save of a connection
    # and then ends it before the reply (or inside its first TLS record), or
    # that answers 408, splits a stray record across the next request or
    # folds its lengths: every exercise is held once all the same.
    for habits in idle-close=0 idle-close=2,reset close-after=3 close-notify stray-copy \
                  close-on-request=2 \
                  process-then-close-on=ExercisesSaveTask,process-then-close=10 \
                  process-then-close-on=ExercisesSaveTask,process-then-close=10,cut-reply=3,close-by=reset \
                  timeout-on-request=3 stray-split fold-length; do
      echo "== $name, 100 exercises, the web service with the habit(s) $habits"
      measured "$name, habits $habits" env HERON_SYNC_HABITS="$habits" \
        taskset -c "$last_cpu" "$b" "$@"
    done
    continue
  fi
  if [[ "$name" == bench_exercise_export ]] && command -v taskset >/dev/null 2>&1; then
    # The export and its plain and durable writes take turns on one CPU,
    # five times each: the ratio of their medians stays put on a busy
    # machine. The export keeps its file whole (flushed to the disk, then
    # renamed into place): the durable write, which does the same, is its
    # measure; the plain write shows the cost of that.
    echo "== $name, on one CPU, medians of 5 interleaved runs"
    echo "   before: GPX 1,964 ms against 10.9 ms for the plain write, 256 MB heap, HRM 18x;"
    echo "   streamed, numbers through the standard library: GPX 2.6-4.1x, HRM 2.9-3.2x with the"
    echo "   plain write in one piece; GPX 2.5-2.8x (3.4-3.8x in CPU time), HRM 1.8-2.4x"
    echo "   with the plain write as below; once the file was kept whole, against the plain"
    echo "   write: GPX 3.4-3.6x, HRM 7.7x"
    measured "$name" taskset -c "$last_cpu" "$b" --benchmark_repetitions=5 \
      --benchmark_enable_random_interleaving=true "$@"
    continue
  fi
  if [[ "$name" == bench_settings_switch ]]; then
    # Not a Google Benchmark program: it takes no benchmark flags.
    echo "== $name, the median of 7 switches to each page"
    measured "$name" env QT_QPA_PLATFORM=offscreen "$b"
    continue
  fi
  echo "== $name"
  if [[ "$name" == *_decode || "$name" == bench_ibis_load ]]; then
    measured "$name" decoding "$b" "$@"
  else
    measured "$name" "$b" "$@"
  fi
  if [[ "$name" == bench_link ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    measured "$name, on one CPU" taskset -c "$last_cpu" "$b" "$@"
  fi
done
# Every decoder's rate and its ratio to its collection floor, together, each
# with what earlier runs measured.
echo "== decoding, every model"
# A block ends with its ratio, or where the next program's output begins
# (a benchmark left out by a filter prints no ratio).
awk '/samples \(CPU time/ { shown = 1 } /^$|^---/ { shown = 0 } shown { print }
     /over the collection floor/ { shown = 0 }' "$DECODE_LOG"
echo "Wren, Linnet, Pipit and Siskin: no sample decoder; their units keep no samples, and their"
echo "sample collections stay empty"

# The tray program after its syncs, idle on a virtual display: the program
# demo runs it against the stand-ins and reads its resident memory.
echo "== the tray program idle after its syncs (scripts/corvid-demo.sh)"
echo "   before: 120 MB resident (138 MB peak), 47 MB of it a software OpenGL stack;"
echo "   59.3-60.8 MB (peak 60.0-60.8) before the libraries were linked lean and the idle"
echo "   program let go of decoded samples, pictures of hidden pages and freed heap pages;"
echo "   53.1-53.3 MB (peak 56.5-57.0) before the device library bound its pure virtual slots"
echo "   itself and the program's threads shared one heap arena"
# The demo empties the folder it is given: its log stays beside it.
if bash "$ROOT/scripts/corvid-demo.sh" "$BUILD" "$DEMO_OUT/pictures" >"$DEMO_OUT/demo.log" 2>&1; then
  grep -- "-- the tray idle after its syncs" "$DEMO_OUT/demo.log" | sed 's/^-- /   /'
else
  echo "   the demo failed; its output:"
  tail -n 40 "$DEMO_OUT/demo.log" | sed 's/^/   /'
  FAILED+=("the program demo")
fi
if ((${#FAILED[@]})); then
  echo "== failed:"
  printf '   %s\n' "${FAILED[@]}"
  exit 1
fi
