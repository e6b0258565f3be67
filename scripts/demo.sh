#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and runs the
# system's main job against the stand-ins.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF
echo
status=0
bash "$ROOT/scripts/demo-run.sh" "$BUILD" || status=$?
echo
# The sync demo: a Finch and a Heron paired and synchronised with the test
# web service phase by phase, then what the web account holds.
bash "$ROOT/scripts/demo-sync.sh" "$BUILD" || status=$?
echo
# The program Corvid itself on a virtual display: first run, the units on
# the Grommet in its wizard, a second start; a Finch paired, logged in and
# synchronised through the wizard; a Heron synchronised by itself with its
# saved pass text, and left alone when it comes back unchanged; the Finch's
# settings window from the tray's menu, a setting saved to the unit; the
# Heron's, its exercises exported and read back by gpsbabel.
bash "$ROOT/scripts/corvid-demo.sh" "$BUILD" "$ROOT/build/demo" || status=$?
echo
# The windows built so far, shown on a virtual display and saved as pictures.
bash "$ROOT/scripts/screens.sh" "$BUILD" || status=$?
exit "$status"
