#!/usr/bin/env bash
# run_client.sh ends both simulators and the client however the run ends:
# after a client that fails, and when the script itself is told to stop (as
# CTest does at a time-out) while the client still runs.
# Usage: ends_simulators.sh RUN_CLIENT SIMULATOR SCENARIO STRAYS
set -euo pipefail
run_client=$1 sim=$2 scenario=$3 strays=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A client that fails at once.
mark="ends-simulators-$$-failing"
if ORVO_RUN_MARK=$mark bash "$run_client" "$sim" false "$scenario" 2>"$work/failing.err"; then
    echo "a failing client was reported as passing" >&2
    failed=1
fi
bash "$strays" "$mark" || { echo "left running after a failing client" >&2; failed=1; }

# A client that runs until it is stopped: the script is stopped once the
# client has started, that is once both simulators listen.
cat >"$work/client.sh" <<'CLIENT'
#!/usr/bin/env bash
touch "$CLIENT_STARTED"
exec sleep 600
CLIENT
chmod +x "$work/client.sh"
mark="ends-simulators-$$-stopped"
CLIENT_STARTED="$work/started" ORVO_RUN_MARK=$mark \
    bash "$run_client" "$sim" "$work/client.sh" "$scenario" 2>"$work/stopped.err" &
script=$!
deadline=$((SECONDS + 120))
while [[ ! -e "$work/started" ]] && ((SECONDS < deadline)) && kill -0 "$script" 2>/dev/null; do
    sleep 0.05
done
if [[ ! -e "$work/started" ]]; then
    echo "the client did not start" >&2
    cat "$work/stopped.err" >&2
    failed=1
fi
kill -TERM "$script" 2>/dev/null || true
status=0
wait "$script" || status=$?
if ((status == 0)); then
    echo "a stopped run was reported as passing" >&2
    failed=1
fi
bash "$strays" "$mark" || { echo "left running after the script was stopped" >&2; failed=1; }
exit "$failed"
