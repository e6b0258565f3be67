#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/test"
build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_TESTS=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 300
