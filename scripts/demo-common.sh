# Shared by the demo scripts, which start the stand-ins (orvod-sim,
# soap-server) and the program under show in the background. Sourced, not
# run.

# require_programs NAME BUILD PROGRAM...: exits when a program of the build
# folder is missing.
require_programs() {
    local name="$1" build="$2" program
    shift 2
    for program in "$@"; do
        if [ ! -x "$program" ]; then
            echo "$name: $program is missing; build $build first" >&2
            exit 1
        fi
    done
}

# stop_processes PID...: ends those still running, in the order given;
# empty ids are skipped.
stop_processes() {
    local pid
    for pid in "$@"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}

# wait_for_line FILE PATTERN PID: the pattern's \1 on the first line of the
# file that has it, once it is there (the programs start in the
# background), or nothing after about ten seconds or once PID has ended.
wait_for_line() {
    local file="$1" pattern="$2" pid="$3" found=""
    for _ in $(seq 100); do
        found="$(sed -n "s/$pattern/\\1/p" "$file" | head -n 1)"
        [ -n "$found" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    printf '%s' "$found"
}
