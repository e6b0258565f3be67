#!/usr/bin/env bash
# Runs the C client against two simulators on free loopback ports, each with
# a registry store of its own in a temporary folder: one that mounts a Robin
# from the scenario (its store is the client's), one that speaks another
# protocol version. Both simulators and the client are ended on every way
# out: the client's end, a failure, or a signal (such as CTest's time-out).
# Usage: run_client.sh SIMULATOR CLIENT SCENARIO
set -euo pipefail
sim=$1 client=$2 scenario=$3
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# Without these a signal would end the script without its exit trap.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Starts a simulator and sets `port` once it listens. Not called in a
# command substitution: its subshell would keep the pid from the cleanup.
port=
start_sim() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    "$sim" --registry-root "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    local pid=$! deadline=$((SECONDS + 120))
    pids+=("$pid")
    while ((SECONDS < deadline)); do
        if grep -q '^listening on' "$work/$name.out"; then
            port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "simulator $name did not start" >&2
    cat "$work/$name.err" >&2
    return 1
}

start_sim service --script "$scenario"
service=$port
start_sim other --version 999
other=$port
# In the background, so that a signal is taken at once, not once the client
# has ended; the cleanup ends it with the simulators.
ORVO_REGISTRY_ROOT="$work/service" "$client" "$other" "$service" &
pids+=("$!")
status=0
wait "$!" || status=$?
if ((status != 0)); then
    echo "--- simulator log" >&2
    cat "$work/service.err" >&2
fi
exit "$status"
