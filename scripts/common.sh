# Shared by the project's scripts: installs what is missing and configures
# and builds one configuration. Sourced, not run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# clang with its sanitizer and libFuzzer runtimes (libclang-rt-14-dev) builds
# the ThreadSanitizer run and the fuzz targets; llvm brings the symbolizer
# that puts file names and lines into their reports. libssl-dev: the test web
# service makes its certificates with OpenSSL. qttools5-dev brings the CMake
# module that runs lrelease over the program's translation sources.
PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest
          libbenchmark-dev qtbase5-dev qttools5-dev qttools5-dev-tools openssl
          clang libclang-rt-14-dev llvm libssl-dev)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# configure <dir> <cmake args...>
configure() {
  local dir="$1"; shift
  local launcher=()
  # A compiler cache, where the machine has one, makes rebuilds of several
  # checkouts cheap; paths below the checkout are cached relative to it.
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$ROOT"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# build <dir> <cmake args...>
build() {
  configure "$@"
  cmake --build "$1" -j "$JOBS"
}

# The clang configurations: ThreadSanitizer and the fuzz targets.
CLANG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# build_fuzz <dir>: the fuzz targets of every folder under fuzz/.
build_fuzz() {
  build "$1" "${CLANG[@]}" -DCMAKE_BUILD_TYPE=Debug -DORVO_FUZZ=ON -DORVO_TESTS=OFF
}

# run_fuzz <dir> <seconds> [libFuzzer options...]: runs each target for the
# given time, from its committed seeds and what earlier runs found (kept in
# <dir>/corpus, never in the checkout); a crash is kept in <dir>/artifacts and
# fails the call once every target has run.
run_fuzz() {
  local dir="$1" seconds="$2" failed=()
  shift 2
  for folder in "$ROOT"/fuzz/*/; do
    local name
    name="$(basename "$folder")"
    [[ -x "$dir/fuzzers/$name" ]] || continue
    mkdir -p "$dir/corpus/$name" "$dir/artifacts"
    echo "Fuzzing $name for ${seconds}s"
    if ! "$dir/fuzzers/$name" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
         -artifact_prefix="$dir/artifacts/$name-" "$@" \
         "$dir/corpus/$name" "$folder/corpus" >"$dir/$name.log" 2>&1; then
      tail -n 60 "$dir/$name.log"
      failed+=("$name")
    fi
  done
  if ((${#failed[@]})); then
    echo "Fuzz targets that failed: ${failed[*]} (inputs in $dir/artifacts)"
    return 1
  fi
}
