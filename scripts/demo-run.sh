#!/usr/bin/env bash
# The device-service demo from a release build folder: starts orvod-sim with
# the demo scenario on a free loopback port and a temporary registry store,
# runs orvo-watch against it until the scenario ends (bounded), prints what
# both reported and stops whatever still runs; then the same for orvo-cwatch,
# the C interface's demo, with a scenario of its own.
#
#   bash scripts/demo-run.sh build/release
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/demo-common.sh"
build="${1:?usage: demo-run.sh BUILD_FOLDER}"
build="$(cd "$build" && pwd)"
sim="$build/bin/orvod-sim"
watch="$build/bin/orvo-watch"
scenario="$root/tools/orvo-watch/demo.sim"
require_programs demo-run "$build" "$sim" "$watch"

work="$(mktemp -d "${TMPDIR:-/tmp}/orvo-demo.XXXXXX")"
sim_pid=""
watch_pid=""
stop() {
    stop_processes "$watch_pid" "$sim_pid"
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

export ORVO_REGISTRY_ROOT="$work/registry"
mkdir -m 700 "$ORVO_REGISTRY_ROOT"

"$sim" --port 0 --registry-root "$ORVO_REGISTRY_ROOT" --script "$scenario" \
    >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!

port="$(wait_for_line "$work/sim.out" '^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$' "$sim_pid")"
if [ -z "$port" ]; then
    echo "demo-run: orvod-sim did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
fi

echo "== orvod-sim listens on 127.0.0.1:$port and plays $(basename "$scenario")"
echo "== orvo-watch: the notifications as they arrive"
status=0
timeout --kill-after=5 105 "$watch" --seconds 90 &
watch_pid=$!
wait "$watch_pid" || status=$?
watch_pid=""

# The simulator ends with its scenario; give it a moment, then stop it.
for _ in $(seq 50); do
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
fi
wait "$sim_pid" 2>/dev/null || true
sim_pid=""

echo "== orvod-sim: what the service did"
sed 's/^orvod-sim: /  /' "$work/sim.log"
if [ "$status" -ne 0 ]; then
    echo "demo-run: orvo-watch ended with status $status" >&2
fi

# The C interface's view: the simulator serves one client at a time, so
# orvo-cwatch gets a run and a scenario of its own.
cwatch="$build/bin/orvo-cwatch"
cscenario="$root/tools/orvo-cwatch/cwatch.sim"
require_programs demo-run "$build" "$cwatch"
"$sim" --port 0 --registry-root "$ORVO_REGISTRY_ROOT" --script "$cscenario" \
    >"$work/csim.out" 2>"$work/csim.log" &
sim_pid=$!
port="$(wait_for_line "$work/csim.out" '^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$' "$sim_pid")"
if [ -z "$port" ]; then
    echo "demo-run: orvod-sim did not start for orvo-cwatch:" >&2
    cat "$work/csim.log" >&2
    exit 1
fi
echo
echo "== orvod-sim listens on 127.0.0.1:$port and plays $(basename "$cscenario")"
echo "== orvo-cwatch: each mounted unit through the C interface"
cstatus=0
timeout --kill-after=5 75 "$cwatch" --units 3 --seconds 60 &
watch_pid=$!
wait "$watch_pid" || cstatus=$?
watch_pid=""
if kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
fi
wait "$sim_pid" 2>/dev/null || true
sim_pid=""
if [ "$cstatus" -ne 0 ]; then
    echo "demo-run: orvo-cwatch ended with status $cstatus" >&2
    [ "$status" -ne 0 ] || status=$cstatus
fi
exit "$status"
