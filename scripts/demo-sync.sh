#!/usr/bin/env bash
# The sync demo from a build folder: starts the test web service with a fresh
# account (its password made here and handed over in a file of the user's
# own, never printed and never on a command line), planned exercise targets
# and an upcoming event; starts orvod-sim with a Finch and a Heron on a
# Grommet dock (tools/corvid-sync/sync.sim); runs corvid-sync, which pairs
# with both, synchronises them phase by phase and prints each phase; then
# prints what the account holds afterwards and stops what it started.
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
stop_sync_demo() {
    exec 3>&- 2>/dev/null || true
    stop_processes "$sync_pid" "$sim_pid" "$server_pid"
    rm -rf "$work"
}
trap stop_sync_demo EXIT
trap 'exit 130' INT TERM

email="demo-$(od -An -N4 -tx4 /dev/urandom | tr -d ' ')@example.com"
printf '%s:%s\n' "$email" "$(od -An -N18 -tx1 /dev/urandom | tr -d ' \n')" >"$work/account"

# The server reads "state" requests from a pipe that this script holds open.
mkfifo "$work/server.in"
"$server" --ca "$work/ca.pem" --account-file "$work/account" --targets "$targets" \
    --event "30:Marathon" <"$work/server.in" >"$work/server.out" 2>"$work/server.log" &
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
echo "   (three planned exercise targets and an event in 30 days)"
echo "== orvod-sim listens on 127.0.0.1:$sim_port and plays $(basename "$scenario")"
echo "== corvid-sync: each mounted unit synchronised phase by phase"
status=0
timeout --kill-after=5 200 "$sync" --web "https://127.0.0.1:$web_port" --ca "$work/ca.pem" \
    --account-file "$work/account" --units 2 --seconds 180 &
sync_pid=$!
wait "$sync_pid" || status=$?
sync_pid=""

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
exit "$status"
