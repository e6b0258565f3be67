#!/usr/bin/env bash
# Installs what is missing, then runs three checks, any failure failing the
# run:
# - the test configuration (Debug with AddressSanitizer and
#   UndefinedBehaviorSanitizer) in build/test: every test;
# - the threaded code and its tests built with ThreadSanitizer (clang) in
#   build/tsan: any report fails the run;
# - the fuzz targets (clang, libFuzzer) in build/fuzz, each run for a few
#   seconds from its seeds, so a target that no longer builds or crashes at
#   once fails the run (scripts/fuzz.sh runs them for longer).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
export QT_QPA_PLATFORM=offscreen

BUILD="$ROOT/build/test"
build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_TESTS=ON
(
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  cd "$BUILD"
  ctest --output-on-failure -j "$JOBS" --timeout 300
)

# Threads, mutexes, events, sockets, the link, the Mounter, the simulator and
# the digest (whose readers may share one object).
# Each test program runs whole in one process, so that its tests also meet
# each other's threads.
TSAN="$ROOT/build/tsan"
TSAN_TESTS=(liborvo_system_tests liborvo_net_tests liborvo_gannet_tests liborvo_monitor_tests
            orvod_sim_tests liborvo_cryptography_tests)
configure "$TSAN" "${CLANG[@]}" -DCMAKE_BUILD_TYPE=Debug -DORVO_TSAN=ON -DORVO_TESTS=ON
cmake --build "$TSAN" -j "$JOBS" --target "${TSAN_TESTS[@]}"
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:suppressions=$ROOT/scripts/tsan.supp"
tsan_failed=()
for name in "${TSAN_TESTS[@]}"; do
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  (
    set +e
    cd "$TSAN"
    timeout 900 "bin/$name" >"$name.log" 2>&1
    echo $? >"$name.status"
  ) &
done
wait
for name in "${TSAN_TESTS[@]}"; do
  if [[ "$(cat "$TSAN/$name.status")" != 0 ]]; then
    grep -E -A40 "WARNING: ThreadSanitizer|\[  FAILED" "$TSAN/$name.log" | head -n 200 || true
    tsan_failed+=("$name")
  fi
done
if ((${#tsan_failed[@]})); then
  echo "Failed under ThreadSanitizer: ${tsan_failed[*]} (logs in $TSAN)"
  exit 1
fi
echo "ThreadSanitizer: ${TSAN_TESTS[*]} passed"

FUZZ="$ROOT/build/fuzz"
build_fuzz "$FUZZ"
run_fuzz "$FUZZ" "${FUZZ_SECONDS:-5}"
