#!/usr/bin/env bash
# Runs the C client against two simulators on free loopback ports, each with
# a registry store of its own in a temporary folder: one that mounts a Robin
# from the scenario (its store is the client's), one that speaks another
# protocol version. Usage: run_client.sh SIMULATOR CLIENT SCENARIO
set -euo pipefail
sim=$1 client=$2 scenario=$3
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a simulator and, once it listens, writes its port to
# $work/<name>.port. Run in this shell (not in a command substitution), so
# that its process id reaches the list that the clean-up stops.
start_sim() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    "$sim" --registry-root "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    local pid=$! deadline=$((SECONDS + 120))
    while ((SECONDS < deadline)); do
        if grep -q '^listening on' "$work/$name.out"; then
            sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out" \
                >"$work/$name.port"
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
start_sim other --version 999
service=$(cat "$work/service.port")
other=$(cat "$work/other.port")
status=0
ORVO_REGISTRY_ROOT="$work/service" "$client" "$other" "$service" || status=$?
if ((status != 0)); then
    echo "--- simulator log" >&2
    cat "$work/service.err" >&2
fi
exit "$status"
