#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets (clang, libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build/fuzz and runs each
# for SECONDS (default 300). Usage: scripts/fuzz.sh [SECONDS]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
SECONDS_EACH="${1:-300}"
ensure_packages
build_fuzz "$ROOT/build/fuzz"
run_fuzz "$ROOT/build/fuzz" "$SECONDS_EACH"
