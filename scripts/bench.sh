#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them. The
# link benchmark runs twice: unpinned, and with all its threads on one CPU
# (the last one), where every hand-over between threads costs a switch. The
# full sync runs with all its threads on one CPU, so that its CPU time and
# the stand-ins' are counted alike; the figures measured before the sync's
# connection was shared stand beside it. Last, the tray program's resident
# memory while it idles on a virtual display, with the X11 platform's
# OpenGL integration (as before) and without it (as the program starts).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF -DORVO_BENCH=ON
last_cpu="$(($(nproc) - 1))"
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  if [[ "$name" == bench_heron_sync ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    echo "   before: the run's CPU time 3.4x the stand-ins' (100 exercises; 3.9x at 250);"
    echo "   peak memory +0.32 MB per exercise; 44 connections for 19 requests (10 exercises)"
    taskset -c "$last_cpu" "$b" "$@"
    continue
  fi
  echo "== $name"
  "$b" "$@"
  if [[ "$name" == bench_link ]] && command -v taskset >/dev/null 2>&1; then
    echo "== $name, every thread on one CPU"
    taskset -c "$last_cpu" "$b" "$@"
  fi
done

# tray_resident GL_INTEGRATION: starts the program in a home of its own on
# the virtual display, waits until its window shows and its memory settles,
# and prints its resident and peak memory and whether an OpenGL driver is
# mapped.
tray_resident() {
  local home pid rss=0 last=-1 steady=0 i
  home="$(mktemp -d)"
  if [ -n "$1" ]; then
    HOME="$home" QT_XCB_GL_INTEGRATION="$1" "$BUILD/bin/Corvid" >"$home/out" 2>&1 &
  else
    HOME="$home" "$BUILD/bin/Corvid" >"$home/out" 2>&1 &
  fi
  pid=$!
  # Settled: the same resident size for two seconds running, at most 60 s.
  for ((i = 0; i < 120 && steady < 4; i++)); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
    rss="$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    if [ "$rss" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
    last="$rss"
  done
  if kill -0 "$pid" 2>/dev/null; then
    local peak gl
    peak="$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")"
    if grep -qE 'dri|gallium|LLVM|GLX_mesa|swrast' "/proc/$pid/maps"; then gl=yes; else gl=no; fi
    awk -v what="${1:-as it starts}" -v rss="$rss" -v peak="$peak" -v gl="$gl" 'BEGIN {
      printf "   %-16s %6.1f MB resident, %6.1f MB peak, OpenGL driver loaded: %s\n",
             what, rss / 1024, peak / 1024, gl }'
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  else
    echo "   ${1:-as it starts}: the program ended early"; cat "$home/out"
  fi
  rm -rf "$home"
}

if [ -x "$BUILD/bin/Corvid" ] && command -v Xvfb >/dev/null 2>&1; then
  display=""
  for n in $(seq 160 220); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display="$n"; break; fi
  done
  if [ -n "$display" ]; then
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for ((i = 0; i < 40; i++)); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.5; done
    echo "== tray program idle on a virtual display (goal: at most 50 MB resident;"
    echo "   before: 120 MB after a sync, 62.5 MB without the OpenGL stack)"
    DISPLAY=":$display" tray_resident xcb_glx
    DISPLAY=":$display" tray_resident ""
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
fi
