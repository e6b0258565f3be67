#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the
# system's main job against the stand-ins.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF
echo
echo "Build finished: $(ls "$BUILD"/lib 2>/dev/null | tr '\n' ' ')"
echo "There is no main job to run yet: the device-service link, which the"
echo "demo drives end to end, is not built. Run scripts/test.sh for the tests."
