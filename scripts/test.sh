#!/usr/bin/env bash
# Installs what is missing, checks that the program's layers depend one way
# (scripts/check-layers.sh, which configures the checkout in each
# configuration and reads each file of corvid/ on its own) and that every
# source compiles on its own with GCC without a warning
# (scripts/check-sources.sh, in build/sources, beside the tests and the
# demos), then runs three checks, any failure failing the run:
# - the test configuration (Debug with AddressSanitizer and
#   UndefinedBehaviorSanitizer, clang) in build/test: every test, each
#   benchmark's own checks among them (run once, untimed: bench/checks.h),
#   then the demos on its programs (the console and sync demos, and the program
#   demo, scripts/corvid-demo.sh), each within a deadline;
# - the threaded code and its tests built with ThreadSanitizer (clang) in
#   build/tsan: any report fails the run;
# - the fuzz targets (clang, libFuzzer) in build/fuzz, each run for a few
#   seconds from its seeds, so a target that no longer builds or crashes at
#   once fails the run (scripts/fuzz.sh runs them for longer).
# All three are unity builds, and each builds only what it runs; a build
# stage fails when the compiler, the linker or AutoMoc warned
# (build_checked in scripts/common.sh). A stage that
# runs programs also fails when anything it started is still running after it
# (scripts/strays.sh). The time of every stage and the total are printed at
# the end, also when a stage fails, with the bound of a full run, and then
# how many of the run's compiles the compiler cache answered.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# A full run, the demos included, stays under this on 2 cores (JOBS=2), as
# the project's conventions say; the report prints it beside the total.
RUN_BOUND_MINUTES=40

# Every source on its own, with GCC (scripts/check-sources.sh): what the
# unity batches of the checking builds (clang) hide. It compiles every
# source once more, and runs beside the tests and the demos, which leave
# the processors idle much of their time (waiting for the simulator, the
# web service, the program on its display): at the lowest priority, so it
# takes only what they leave. It stays in the run's session (a session of
# its own would be scheduled as a group of its own, beside the run's, with
# an even share whatever its priority), in a process group of its own (job
# control on for the moment it starts), which is ended with the run,
# whichever way it ends. Its stage after the demos waits for what remains
# of it; the check's log is build/sources/check.log.
SOURCES="$ROOT/build/sources"
SOURCES_PID=""
start_sources_check() {
  SOURCES_BEGAN="${EPOCHREALTIME/,/.}"
  set -m
  nice -n 19 bash "$ROOT/scripts/check-sources.sh" "$SOURCES" >"$SOURCES/check.log" 2>&1 &
  SOURCES_PID=$!
  set +m
  echo "started in the background (process group $SOURCES_PID)"
}
wait_sources_check() {
  local status=0
  wait "$SOURCES_PID" || status=$?
  SOURCES_PID=""
  cat "$SOURCES/check.log"
  echo "the check took $(awk -v a="$SOURCES_BEGAN" -v b="${EPOCHREALTIME/,/.}" \
    'BEGIN { printf "%.1f", b - a }') s since it started, beside the tests and the demos"
  return "$status"
}
stop_sources_check() {
  [[ -n "$SOURCES_PID" ]] && kill -- -"$SOURCES_PID" 2>/dev/null
  return 0
}
# What the compiler cache answered in this run: every compile of the
# checkout's builds made through it (the builds' and the source check's)
# adds its result to this log (ccache's stats log, which other runs and
# builds on the machine do not write to), and the end of the run prints its
# hits and misses.
mkdir -p "$ROOT/build"
export CCACHE_STATSLOG="$ROOT/build/ccache-stats.log"
: >"$CCACHE_STATSLOG"
cache_report() {
  local status=$?
  if [[ -s "${CCACHE_STATSLOG:-}" ]] && command -v ccache >/dev/null 2>&1; then
    echo "The compiler cache, for this run's compiles (log: $CCACHE_STATSLOG):"
    ccache --show-log-stats | sed 's/^/  /'
  fi
  return "$status"
}
trap 'status=$?; stop_sources_check; (exit "$status"); stage_report; cache_report' EXIT

# keyed <dir> <configure command...>: configures the folder, then checks
# that none of its compile commands names the checkout or the folder where
# the compiler cache hashes it (scripts/check-cache-paths.sh), so that a
# clone in another folder is served by the cache.
keyed() {
  local dir="$1"
  shift
  "$@"
  bash "$ROOT/scripts/check-cache-paths.sh" "$dir"
}

stage "install" ensure_packages
stage "layers" bash "$ROOT/scripts/check-layers.sh"
stage "sources: configure" keyed "$SOURCES" configure_sources "$SOURCES"
export QT_QPA_PLATFORM=offscreen
# What runs from here (the tests and the demos above all) runs where a clock
# time and its instant differ and the offset changes over the year, as on
# most users' computers, so that a test comparing times without the zone it
# means fails here too; a test that needs UTC or another zone sets it.
export TZ=Europe/Berlin

# clang compiles the sanitized build in about half the time GCC takes (most
# of GCC's extra time goes into UndefinedBehaviorSanitizer's checks) and
# checks the same; the release build (the demo, the benchmarks) is GCC's.
BUILD="$ROOT/build/test"
stage "test: configure" keyed "$BUILD" configure_test "$BUILD"
stage "test: build" build_checked "$BUILD" -j "$JOBS"
stage "sources: start" start_sources_check

# Each test program runs whole, as one CTest test (cmake/OrvoTests.cmake);
# the log of a failed one names its failing tests.
sanitized() {
  # Stack frames that returned stay poisoned, so that anything left
  # referring to one (such as a refusal over a by-value parameter) is
  # reported when it is read.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
}
run_tests() (
  sanitized
  # The tests that build small projects of their own in temporary folders
  # (the source check's, the warning check's) compile there anew in every
  # run: what they compile is no compile of this checkout's builds.
  unset CCACHE_STATSLOG
  cd "$BUILD"
  ctest --output-on-failure -j "$JOBS" --timeout 1800
)
stage "test: run" run_marked run_tests

# The demos on the test build, its programs under the sanitizers: the
# console demo, the sync demo, and the program Corvid itself on a virtual
# display, driven as a person drives it (scripts/corvid-demo.sh). Each
# one's output is kept in build/test/demo/<name>.log (the program demo's
# pictures in build/test/demo/pictures); the end of a failed one's is
# printed. Each demo waits for each of its steps with a deadline of its own
# (times PATIENCE in the program demo), and the demo as a whole has one
# too, about twice what it takes on a loaded two-core machine, as the stage
# has (DEMO_STAGE_SECONDS, 600 by default): a step that never comes fails
# its demo within that time, and the whole run stays within CI's time.
# timeout ends the demo's whole process group with it (what it started
# runs in that group: the simulator, the web service, Xvfb, the program);
# run_marked ends anything left all the same.
DEMO_SECONDS=(demo-run:240 demo-sync:240 corvid-demo:480)
run_demos() (
  sanitized
  local failed=() entry name seconds began took status left stage_end
  stage_end=$((SECONDS + ${DEMO_STAGE_SECONDS:-600}))
  mkdir -p "$BUILD/demo"
  for entry in "${DEMO_SECONDS[@]}"; do
    name="${entry%%:*}"
    seconds="${entry#*:}"
    left=$((stage_end - SECONDS))
    if ((left <= 0)); then
      echo "== $name not run: the demo stage's ${DEMO_STAGE_SECONDS:-600} s are over"
      failed+=("$name")
      continue
    fi
    ((seconds <= left)) || seconds="$left"
    began="${EPOCHREALTIME/,/.}"
    status=0
    timeout --kill-after=15 "$seconds" bash "$ROOT/scripts/$name.sh" "$BUILD" "$BUILD/demo/pictures" \
      >"$BUILD/demo/$name.log" 2>&1 || status=$?
    took="$(awk -v a="$began" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.1f", b - a }')"
    if ((status == 0)); then
      echo "$name: passed in $took s (output in $BUILD/demo/$name.log)"
    else
      if ((status == 124 || status == 137)); then
        echo "== $name did not end within its $seconds s; it and what it started were ended"
      fi
      echo "== $name failed (exit status $status) after $took s; end of $BUILD/demo/$name.log:"
      tail -n 60 "$BUILD/demo/$name.log"
      failed+=("$name")
    fi
  done
  if ((${#failed[@]})); then
    echo "Demos that failed: ${failed[*]}"
    return 1
  fi
)
stage "demo: run" run_marked run_demos
stage "sources: check" wait_sources_check

# Threads, mutexes, events, sockets, the link, the Mounter, the
# simulator and the digest (whose readers may share one object); every
# model's tests over the simulated link, whose notifications come on the
# library's threads while the test's thread asks; and the C interface's
# clients, whose callbacks run on those threads. Qt-side programs stay out:
# Qt is not built for the checker, which would report its internals; their
# thread rules are shown by deterministic tests instead. So do the console
# framework's tests (liborvo_system_process_tests): under the checker's
# runtime their child programs never take the signal that halts them.
# Each test program runs whole in one process, so that its tests also meet
# each other's threads.
TSAN="$ROOT/build/tsan"
TSAN_TESTS=(liborvo_system_tests liborvo_net_tests
            liborvo_gannet_tests liborvo_monitor_tests orvod_sim_tests
            liborvo_cryptography_tests
            liborvo_finch_tests liborvo_heron_tests liborvo_egret_tests liborvo_robin_tests
            liborvo_dunlin_tests liborvo_siskin_tests liborvo_wren_tests liborvo_linnet_tests
            liborvo_ibis_tests liborvo_curlew_tests liborvo_pipit_tests liborvo_plover_tests
            liborvo_capi_tests)
# The C clients run as CTest runs them: against two simulators.
TSAN_CLIENTS=(capi_client:robin.sim capi_recorded:units.sim)
stage "tsan: configure" keyed "$TSAN" configure "$TSAN" "${CLANG[@]}" "${UNITY[@]}" \
  -DCMAKE_BUILD_TYPE=Debug -DORVO_TSAN=ON -DORVO_TESTS=ON
stage "tsan: build" build_checked "$TSAN" -j "$JOBS" --target "${TSAN_TESTS[@]}" \
  "${TSAN_CLIENTS[@]%%:*}" orvod-sim

run_tsan() {
  export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan.supp"
  local tsan_failed=() names=() name client
  tsan_one() {
    local name="$1"
    shift
    names+=("$name")
    while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
    (
      set +e
      cd "$TSAN"
      timeout 900 "$@" >"$name.log" 2>&1
      echo $? >"$name.status"
    ) &
  }
  for name in "${TSAN_TESTS[@]}"; do
    tsan_one "$name" "bin/$name"
  done
  for client in "${TSAN_CLIENTS[@]}"; do
    name="${client%%:*}"
    tsan_one "$name" bash "$ROOT/liborvo/capi/tests/run_client.sh" bin/orvod-sim "bin/$name" \
      "$ROOT/liborvo/capi/tests/${client#*:}"
  done
  wait
  for name in "${names[@]}"; do
    if [[ "$(cat "$TSAN/$name.status")" != 0 ]]; then
      grep -E -A40 "WARNING: ThreadSanitizer|\[  FAILED|FAIL" "$TSAN/$name.log" | head -n 200 || true
      tsan_failed+=("$name")
    fi
  done
  if ((${#tsan_failed[@]})); then
    echo "Failed under ThreadSanitizer: ${tsan_failed[*]} (logs in $TSAN)"
    return 1
  fi
  echo "ThreadSanitizer: ${names[*]} passed"
}
stage "tsan: run" run_marked run_tsan

FUZZ="$ROOT/build/fuzz"
stage "fuzz: configure" keyed "$FUZZ" configure_fuzz "$FUZZ" -O0
stage "fuzz: build" build_checked "$FUZZ" -j "$JOBS" --target fuzzers
stage "fuzz: run" run_marked run_fuzz "$FUZZ" "${FUZZ_SECONDS:-5}"
