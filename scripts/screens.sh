#!/usr/bin/env bash
# Pictures of the program's windows: installs what is missing, builds
# corvid-screens in the release configuration (or uses the build folder
# given as the first argument) and runs it on a virtual display (Xvfb,
# 1280 x 800), which writes one PNG per window state and one of the whole
# screen into build/screens/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="${1:-$ROOT/build/release}"
if [[ $# -lt 1 ]]; then
  configure "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF
fi
cmake --build "$BUILD" -j "$JOBS" --target corvid-screens
OUT="$ROOT/build/screens"
rm -rf "$OUT"
mkdir -p "$OUT"
# xvfb-run picks a free display number and stops the server afterwards.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x800x24" \
  "$BUILD/bin/corvid-screens" "$OUT"
echo "== window pictures: $OUT"
