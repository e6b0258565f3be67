#!/usr/bin/env bash
# Pictures of the program's windows: installs what is missing, builds
# corvid-screens (through build_checked, as every script builds) in the
# release configuration or in the build folder given as the first argument,
# and runs it on a virtual display (Xvfb,
# 1280 x 800), which writes one PNG per window state and one of the whole
# screen into build/screens/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="${1:-$ROOT/build/release}"
if [[ $# -lt 1 ]]; then
  configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF
fi
build_checked "$BUILD" -j "$JOBS" --target corvid-screens
OUT="$ROOT/build/screens"
rm -rf "$OUT"
mkdir -p "$OUT"
# The windows read the settings store (the service mode picks the look): a
# store of their own, not the user's. xvfb-run picks a free display number
# and stops the server afterwards.
HOME_DIR="$(mktemp -d)"
trap 'rm -rf "$HOME_DIR"' EXIT
env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
  XDG_RUNTIME_DIR="$HOME_DIR" xvfb-run -a -s "-screen 0 1280x800x24" \
  "$BUILD/bin/corvid-screens" "$OUT"
echo "== window pictures: $OUT"
