#!/usr/bin/env bash
# Finds the processes a run left behind: those whose environment carries
# ORVO_RUN_MARK=<mark> (the mark the run was started with, so that other
# people's processes, other checkouts' tests among them, never count).
# Prints each, ends it, and exits 1 when there was any, 0 otherwise.
# Usage: strays.sh MARK
set -uo pipefail
mark=${1:?usage: strays.sh MARK}

marked() {
    local environ pid
    # A process that ended meanwhile, or someone else's, cannot be read.
    for environ in $(grep -lszxF "ORVO_RUN_MARK=$mark" /proc/[0-9]*/environ); do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        ((pid == $$ || pid == BASHPID)) || echo "$pid"
    done
    return 0
}

# What is still ending (signalled but not yet gone) is given a moment.
strays=()
deadline=$((SECONDS + 10))
while :; do
    mapfile -t strays < <(marked)
    ((${#strays[@]} == 0 || SECONDS >= deadline)) && break
    sleep 0.2
done
((${#strays[@]} == 0)) && exit 0

echo "Left running by the run:" >&2
for pid in "${strays[@]}"; do
    echo "  $pid: $(tr '\0' ' ' 2>/dev/null </proc/"$pid"/cmdline)" >&2
done
kill -TERM "${strays[@]}" 2>/dev/null
deadline=$((SECONDS + 10))
while ((SECONDS < deadline)); do
    mapfile -t strays < <(marked)
    ((${#strays[@]} == 0)) && break
    sleep 0.2
done
((${#strays[@]})) && kill -KILL "${strays[@]}" 2>/dev/null
exit 1
