#!/usr/bin/env bash
# The program Corvid itself on a virtual display (Xvfb, 1280 x 800) against
# the device-service simulator playing scripts/corvid-demo.sim, from a
# release build folder: a first run opens the wizard; after its
# "Synchronize" choice the wizard lists the Finch and the Heron on the
# Grommet dock; a second start shows "Orvo Corvid is running". A picture of
# the screen is taken at each step (corvid-grab) into the folder given
# second (default build/demo), and the program's log is printed at the end.
#
#   bash scripts/corvid-demo.sh build/release [OUT]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: corvid-demo.sh BUILD_FOLDER [OUT]}" && pwd)"
out="${2:-$root/build/demo}"
sim="$build/bin/orvod-sim"
corvid="$build/bin/Corvid"
grab="$build/bin/corvid-grab"
for program in "$sim" "$corvid" "$grab"; do
    if [ ! -x "$program" ]; then
        echo "corvid-demo: $program is missing; build $build first" >&2
        exit 1
    fi
done
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "corvid-demo: $tool is missing (scripts/demo.sh installs it)" >&2
        exit 1
    fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/corvid-demo.XXXXXX")"
pids=()
stop() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[$i]}"
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# A home, settings store, runtime folder and registry of the demo's own: a
# fresh user whose first run this is.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_RUNTIME_DIR="$work/run" ORVO_REGISTRY_ROOT="$work/registry"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$ORVO_REGISTRY_ROOT"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
log="$XDG_DATA_HOME/Orvo Corvid/_corvidlog.txt"
rm -rf "$out"
mkdir -p "$out"

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
    local limit=$(($1 * 10))
    shift
    for ((n = 0; n < limit; n++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
picture() {
    sleep 1.5 # the window system paints what just changed
    "$grab" "$out/$1.png"
    echo "   picture: $out/$1.png"
}

display=""
for n in $(seq 90 150); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display="$n"
        break
    fi
done
[ -n "$display" ] || { echo "corvid-demo: no free display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
wait_for 20 test -S "/tmp/.X11-unix/X$display" || { echo "corvid-demo: Xvfb did not start" >&2; exit 1; }

"$sim" --port 0 --registry-root "$ORVO_REGISTRY_ROOT" --script "$root/scripts/corvid-demo.sim" \
    >"$work/sim.out" 2>"$work/sim.log" &
pids+=($!)
wait_for 20 grep -q '^listening on 127\.0\.0\.1:' "$work/sim.out" ||
    { echo "corvid-demo: orvod-sim did not start:" >&2; cat "$work/sim.log" >&2; exit 1; }
echo "== Corvid on display :$display, the device service $(sed -n 's/^listening on //p' "$work/sim.out")"

"$corvid" >"$work/corvid1.out" 2>&1 &
pids+=($!)
main_window() { xdotool search --onlyvisible --name '^Orvo Corvid$'; }
wait_for 60 main_window || { echo "corvid-demo: the main window did not open" >&2; cat "$work/corvid1.out" >&2; exit 1; }
wait_for 20 grep -q "Grommet found." "$log" || true
echo "-- first run: the wizard opens at its start"
picture corvid-first-run

# The welcome page's "Synchronize" choice (the left picture button, about
# 300 px right of and 250 px below the window's corner).
window="$(main_window | head -n 1)"
xdotool mousemove --window "$window" 295 250 click 1
echo "-- Synchronize chosen: the units in the Grommet's range"
picture corvid-device-list

"$corvid" >"$work/corvid2.out" 2>&1 &
second=$!
pids+=($second)
notice() { [ "$(xdotool search --onlyvisible --name '^Orvo Corvid$' | wc -l)" -ge 2 ]; }
wait_for 30 notice || true
echo "-- a second start: the running one is told, the second says so"
picture corvid-second-start
kill "$second" 2>/dev/null || true

echo "== the program's log"
sed 's/^/   /' "$log"
