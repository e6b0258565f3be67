#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
BUILD="$ROOT/build/release"
build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_TESTS=OFF -DORVO_BENCH=ON
for b in "$BUILD"/bin/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
