#!/usr/bin/env bash
# Runs every operation of the fifteen web monitors of one synchronisation,
# one after another through one provider, against the test web service on a
# loopback port of its own: each must post its SOAPAction and body element
# and be answered by its signal. Builds the test configuration first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
export QT_QPA_PLATFORM=offscreen

BUILD="$ROOT/build/test"
configure "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_TESTS=ON
cmake --build "$BUILD" -j "$JOBS" --target corvid_sync_tests
"$BUILD/bin/corvid_sync_tests" --gtest_filter='WebRun.*'
