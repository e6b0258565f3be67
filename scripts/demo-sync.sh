#!/usr/bin/env bash
# The sync demo from a build folder: starts the test web service with a fresh
# account (its password made here and handed over in a file of the user's
# own, never printed and never on a command line), planned exercise targets
# and an upcoming event, sending this computer's local time as the watch
# time of every reply; starts orvod-sim with a Finch and a Heron on a
# Grommet dock (tools/corvid-sync/sync.sim); runs corvid-sync, which pairs
# with both, synchronises them phase by phase and prints each phase and
# each unit's clock afterwards; checks that both clocks show this
# computer's local time; then prints what the account holds afterwards and
# stops what it started.
#
#   bash scripts/demo-sync.sh build/release
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/demo-common.sh"
build="${1:?usage: demo-sync.sh BUILD_FOLDER}"
build="$(cd "$build" && pwd)"
sim="$build/bin/orvod-sim"
server="$build/bin/soap-server"
sync="$build/bin/corvid-sync"
scenario="$root/tools/corvid-sync/sync.sim"
targets="$root/tools/corvid-sync/targets.xml"
require_programs demo-sync "$build" "$sim" "$server" "$sync"

# Files of our own only: the account file holds the password.
umask 077
work="$(mktemp -d "${TMPDIR:-/tmp}/corvid-sync.XXXXXX")"
sim_pid=""
server_pid=""
sync_pid=""
follow_pid=""
stop_sync_demo() {
    exec 3>&- 2>/dev/null || true
    stop_processes "$sync_pid" "$follow_pid" "$sim_pid" "$server_pid"
    rm -rf "$work"
}
trap stop_sync_demo EXIT
trap 'exit 130' INT TERM

email="demo-$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')@example.com"
printf '%s:%s\n' "$email" "$(od -An -N18 -tx1 /dev/urandom | tr -d ' \n')" >"$work/account"

# The server reads "state" requests from a pipe that this script holds open.
# Its replies carry the watch time to which a unit's clock is set: the
# service's clock as this computer's local clock, in the program's form of
# a clock time (with "Z"), as a service that knows the user's zone from the
# offset each request carries sends it.
mkfifo "$work/server.in"
"$server" --ca "$work/ca.pem" --account-file "$work/account" --targets "$targets" \
    --event "30:Marathon" --habit watch-time=z \
    <"$work/server.in" >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
exec 3>"$work/server.in"
web_port="$(wait_for_line "$work/server.out" '^port \([0-9][0-9]*\)$' "$server_pid")"
if [ -z "$web_port" ]; then
    echo "demo-sync: soap-server did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
fi

export ORVO_REGISTRY_ROOT="$work/registry"
mkdir "$ORVO_REGISTRY_ROOT"
# corvid-sync keeps its settings here, not in the user's own.
export XDG_CONFIG_HOME="$work/config"
"$sim" --port 0 --registry-root "$ORVO_REGISTRY_ROOT" --script "$scenario" \
    >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!
sim_port="$(wait_for_line "$work/sim.out" '^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$' "$sim_pid")"
if [ -z "$sim_port" ]; then
    echo "demo-sync: orvod-sim did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
fi

echo "== the test web service listens on 127.0.0.1:$web_port with the account $email"
echo "   (three planned exercise targets, an event in 30 days, its clock as the watch time)"
echo "== orvod-sim listens on 127.0.0.1:$sim_port and plays $(basename "$scenario")"
echo "== corvid-sync: each mounted unit synchronised phase by phase"
status=0
# What corvid-sync prints is shown as it comes and kept for the check of
# the clocks.
: >"$work/sync.out"
started="$(date +%s)"
timeout --kill-after=5 200 "$sync" --web "https://127.0.0.1:$web_port" --ca "$work/ca.pem" \
    --account-file "$work/account" --units 2 --seconds 180 >"$work/sync.out" &
sync_pid=$!
tail -n +1 -s 0.1 --pid="$sync_pid" -f "$work/sync.out" &
follow_pid=$!
wait "$sync_pid" || status=$?
sync_pid=""
ended="$(date +%s)"
wait "$follow_pid" || true
follow_pid=""

# Each unit's clock, read by corvid-sync after its sync, shows this
# computer's local time: the time read lies between the start of
# corvid-sync and its end (a clock time read as this computer's local one;
# the unit counts whole seconds). A unit whose clock kept its own date (no
# watch time sent, or one set as another zone's time) fails the demo.
echo "== the units' clocks after their syncs (this computer: $(date '+%Y-%m-%d %H:%M:%S %Z'))"
clocks=0
for unit in Finch Heron; do
    clock="$(sed -n "s/^   clock of the $unit: \([0-9-]* [0-9:]*\)\$/\1/p" "$work/sync.out" | tail -n 1)"
    shown="$(date -d "$clock" +%s 2>/dev/null || true)"
    if [ -n "$clock" ] && [ -n "$shown" ] && [ "$shown" -ge $((started - 2)) ] &&
       [ "$shown" -le $((ended + 2)) ]; then
        echo "   the $unit shows $clock, this computer's local time"
    else
        echo "demo-sync: the $unit's clock shows '${clock:-nothing read}', not this computer's" \
            "local time between $(date -d "@$started" '+%F %T') and $(date -d "@$ended" '+%F %T')" >&2
        clocks=1
    fi
done

echo "== the web account afterwards"
echo state >&3
for _ in $(seq 100); do
    grep -q '^state end$' "$work/server.out" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
sed -n '/^account /,/^state end$/p' "$work/server.out" | sed '/^state end$/d'
if [ "$status" -ne 0 ]; then
    echo "demo-sync: corvid-sync ended with status $status" >&2
fi
[ "$status" -ne 0 ] || status=$clocks
exit "$status"
