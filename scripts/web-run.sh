#!/usr/bin/env bash
# Runs every operation of the fifteen web monitors of one synchronisation,
# one after another through one provider, against the test web service on a
# loopback port of its own: each must post its SOAPAction and body element
# and be answered by its signal. Builds its test program in the test
# configuration first, through build_checked as scripts/test.sh builds.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
export QT_QPA_PLATFORM=offscreen

BUILD="$ROOT/build/test"
configure_test "$BUILD"
build_checked "$BUILD" -j "$JOBS" --target corvid_sync_tests
"$BUILD/bin/corvid_sync_tests" --gtest_filter='WebRun.*'
