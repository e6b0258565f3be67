# Shared by the project's scripts: installs what is missing and configures
# and builds one configuration. Sourced, not run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export JOBS # the checks the scripts start read it too

# clang with its sanitizer and libFuzzer runtimes (libclang-rt-14-dev) builds
# the test build, the ThreadSanitizer run and the fuzz targets; llvm brings
# the symbolizer that puts file names and lines into their reports. libssl-dev: the test web
# service makes its certificates with OpenSSL. qttools5-dev brings the CMake
# module that runs lrelease over the program's translation sources, and
# qttools5-dev-tools lupdate, which finds the texts of the code
# (scripts/update-translations.sh and the test of the sources). ccache:
# the compiler cache that lets later runs on the same machine reuse what
# earlier ones compiled. xvfb: the virtual display on which scripts/screens.sh
# shows the windows; fonts-liberation: the windows' Arial (metric-compatible).
# gpsbabel: the GPX reader of its own that reads back every exported track.
# lld: the faster linker of the checking builds. xdotool: the demo's clicks
# in the running program's window; trayer: the system tray on the demo's
# virtual display that holds the program's icon and menu. tzdata: the zones
# the tests run in and set (a slim system has none, and an unknown zone is
# UTC without a word).
PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest
          libbenchmark-dev qtbase5-dev qttools5-dev qttools5-dev-tools openssl
          clang libclang-rt-14-dev llvm libssl-dev ccache xvfb fonts-liberation
          gpsbabel lld xdotool trayer tzdata)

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

# The compiler cache's settings, where the machine has one: those of the
# builds (configure) and of the source check (scripts/check-sources.sh).
# One test command leaves about 1 GB in it (the three clang builds and the
# source check's, with its precompiled headers), and the release build,
# other checkouts and their edits add theirs: ccache's default of 5 GB would
# soon throw out what the next run, in this folder or in a clone, is to be
# served from.
COMPILER_CACHE=()
if command -v ccache >/dev/null 2>&1; then
  COMPILER_CACHE=("CCACHE_BASEDIR=$ROOT" CCACHE_SLOPPINESS=pch_defines,time_macros
                  CCACHE_MAXSIZE=16G)
fi

# Qt's resource compiler writes each file's time of change into the source
# it generates (qrc_*.cpp): a fresh checkout's files all bear the time it was
# made, so those sources, and their compiles' keys in the compiler cache,
# would differ from clone to clone. The scripts' builds give every resource
# the time of the checkout's last commit instead, which no code reads.
if [[ -z "${QT_RCC_SOURCE_DATE_OVERRIDE:-}" ]] &&
   commit_time="$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null)" && [[ -n "$commit_time" ]]; then
  export QT_RCC_SOURCE_DATE_OVERRIDE="$commit_time"
fi

# configure <dir> <cmake args...>
configure() {
  local dir="$1"; shift
  local launcher=()
  # The compiler cache, where the machine has one, makes rebuilds and other
  # checkouts cheap. It keeps its files in the user's cache folder
  # (~/.cache/ccache unless CCACHE_DIR or its configuration says otherwise);
  # paths below the checkout are cached relative to it. The settings go into
  # the launcher, so that a later `cmake --build` of the folder uses them too.
  # Without the sloppiness ccache would compile every file that uses the
  # test programs' precompiled header anew (it cannot see the macros in it);
  # no source of the project uses __DATE__ or __TIME__.
  if ((${#COMPILER_CACHE[@]})); then
    local cached
    cached="env;$(IFS=';'; echo "${COMPILER_CACHE[*]}");ccache"
    launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$cached" "-DCMAKE_CXX_COMPILER_LAUNCHER=$cached")
  fi
  cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

# build <dir> <cmake args...>: configures and builds the whole folder,
# through build_checked like every build of the scripts.
build() {
  configure "$@"
  build_checked "$1" -j "$JOBS"
}

# build_checked <dir> <cmake --build options...>: builds as `cmake --build`
# does, keeping what it printed in <dir>/build.log, and fails when the
# compiler, the linker or AutoMoc warned, naming each warning once (a header
# in many sources or unity batches repeats one). A compile that ccache
# answers prints the warnings of the compile it stored, so a warm cache hides
# none. A step that is up to date runs nothing and prints nothing, so each
# step's warnings are kept in <dir>/build.warnings (one "step<TAB>warning"
# a line, a step being what Ninja's status line names, such as "Building
# CXX object <object>") until that step runs again: the build fails every
# time while a step that warned is up to date, and passes once each such
# step has run again without warning (mending the code reruns it). Every
# script builds through it (whatever targets it builds), so a warning of a
# step one script built fails the next build of the folder. A kept step
# that the build no longer has (its source deleted or renamed; Ninja is
# asked for every file it can build) is forgotten with its warnings.
build_checked() {
  local dir="$1" log="$1/build.log" record="$1/build.warnings" status=0 warnings earlier
  shift
  NINJA_STATUS="[%f/%t] " cmake --build "$dir" "$@" 2>&1 | tee "$log" || status=$?
  touch "$record"
  # What Ninja can build now, each file once.
  ninja -C "$dir" -t targets all 2>/dev/null | sed 's/: [^:]*$//' >"$record.outputs" || true
  # The steps that ran now replace what was kept of them; a warning printed
  # outside any step (while CMake configures) counts for this build only.
  sed 's/\x1b\[[0-9;]*[mK]//g' "$log" | awk -v record="$record" -v earlier="$record.earlier" \
      -v outputs="$record.outputs" '
    # Whether the build still has the step: the file its status line names
    # last (an object, a program, a generated file), the target of an
    # AutoMoc or AutoUic step, the resource file of an AutoRcc step. A
    # status line of another form is taken to be there.
    function present(step,    words, n, last) {
      if (!known)
        return 1
      n = split(step, words, " ")
      if (step ~ /^Automatic [A-Za-z ]+ for target /)
        return (words[n] "_autogen") in output
      if (step ~ /^Automatic RCC for /) {
        last = words[n]
        sub(/^.*\//, "", last)
        sub(/\.qrc$/, "", last)
        return ("qrc_" last ".cpp") in name
      }
      if (step ~ /^(Building|Linking|Generating) /) {
        last = words[n]
        sub(/,$/, "", last)
        return (last in output) || (last in name)
      }
      return 1
    }
    BEGIN {
      FS = "\t"; ran[""] = 1
      while ((getline line < outputs) > 0) {
        known = 1
        output[line] = 1
        last = line
        sub(/^.*\//, "", last)
        name[last] = 1
      }
      close(outputs)
    }
    FILENAME == record { kept[NR] = $0; step[NR] = $1; n = NR; next }
    /^\[[0-9]+\/[0-9]+\] / { current = $0; sub(/^\[[0-9]+\/[0-9]+\] /, "", current); ran[current] = 1; next }
    /[Ww]arning:|^Auto(Moc|Uic|Rcc)[^:]*[Ww]arning/ { if (!seen[current "\t" $0]++) found[++m] = current "\t" $0 }
    END {
      printf "" >earlier
      for (i = 1; i <= n; i++)
        if (!(step[i] in ran) && present(step[i])) {
          print kept[i]
          if (!listed[step[i]]++) print "  " step[i] >earlier
        }
      for (i = 1; i <= m; i++) print found[i]
    }' "$record" - >"$record.new"
  mv "$record.new" "$record"
  rm -f "$record.outputs"
  warnings="$(cut -f2- "$record" | awk '!seen[$0]++')"
  earlier="$(cat "$record.earlier")"
  rm -f "$record.earlier"
  if [[ -n "$warnings" ]]; then
    echo "The build warned ($(wc -l <<<"$warnings") distinct), see README.md, Builds, Warnings:"
    echo "$warnings"
    if [[ -n "$earlier" ]]; then
      echo "Of these, warned in an earlier build and up to date since (kept in $record):"
      echo "$earlier"
    fi
    return 1
  fi
  return "$status"
}

# The clang configurations: the test build, ThreadSanitizer and the fuzz
# targets.
CLANG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# Unity builds for the configurations that only check (tests, ThreadSanitizer,
# fuzzing): each target's sources compile in batches (README.md, "Builds").
UNITY=(-DCMAKE_UNITY_BUILD=ON)

# configure_test <dir>: the test build (clang, unity batches, Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests, and the
# benchmarks, whose own checks run among the tests), as scripts/test.sh
# and scripts/web-run.sh configure it.
configure_test() {
  configure "$1" "${CLANG[@]}" "${UNITY[@]}" -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON \
    -DORVO_TESTS=ON -DORVO_BENCH=ON
}

# configure_sources <dir>: the folder that scripts/check-sources.sh reads:
# GCC, file by file and without a build type, as the default configure
# (`cmake -S . -B build -G Ninja`) builds, with the tests and the
# benchmarks, and the precompiled headers shared as in the test build.
configure_sources() {
  configure "$1" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_UNITY_BUILD=OFF \
    -DORVO_TESTS=ON -DORVO_BENCH=ON -DORVO_PCH_FILE_BY_FILE=ON
}

# configure_fuzz <dir> [optimisation], then build_fuzz <dir> [optimisation]:
# the fuzz targets of every folder under fuzz/, and only what they link;
# -O1 unless told otherwise (the test command's short runs take -O0).
configure_fuzz() {
  configure "$1" "${CLANG[@]}" "${UNITY[@]}" -DCMAKE_BUILD_TYPE=Debug -DORVO_FUZZ=ON \
    -DORVO_TESTS=OFF "-DORVO_FUZZ_OPTIMIZE=${2:--O1}"
}

build_fuzz() {
  configure_fuzz "$@"
  build_checked "$1" -j "$JOBS" --target fuzzers
}

# Stage times: `stage <label> <command...>` runs the command as one stage of
# the run and notes how long it took, on the clock and in CPU time (of all
# the processes it started); `stage_report` (set as the exit trap) prints
# every stage, the one that failed, and the total, so that each log shows
# where the time went.
STAGE_NAMES=()
STAGE_TIMES=()
STAGE_OPEN=""
STAGE_BEGAN=""
STAGE_CPU_BEGAN=""
RUN_BEGAN="${EPOCHREALTIME/,/.}"
RUN_CPU_BEGAN=""

# CPU seconds of the script's finished children and their children.
children_cpu() {
  local fields
  read -r -a fields </proc/$$/stat
  awk -v t="$(( fields[15] + fields[16] ))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }'
}
RUN_CPU_BEGAN="$(children_cpu)"

stage() {
  STAGE_OPEN="$1"
  STAGE_BEGAN="${EPOCHREALTIME/,/.}"
  STAGE_CPU_BEGAN="$(children_cpu)"
  shift
  echo "== $STAGE_OPEN"
  "$@"
  stage_close ""
}

stage_close() {
  local now="${EPOCHREALTIME/,/.}" cpu
  cpu="$(children_cpu)"
  STAGE_NAMES+=("$STAGE_OPEN$1")
  STAGE_TIMES+=("$(awk -v a="$STAGE_BEGAN" -v b="$now" -v c="$STAGE_CPU_BEGAN" -v d="$cpu" \
                   'BEGIN { printf "%.1f %.1f", b - a, d - c }')")
  echo "== $STAGE_OPEN$1: ${STAGE_TIMES[-1]% *} s"
  STAGE_OPEN=""
}

stage_line() {
  awk -v n="$1" -v t="$2" -v c="$3" 'BEGIN {
    printf "  %-28s %3d min %04.1f s  (%7.1f s, CPU %7.1f s)\n", n, int(t / 60), t - 60 * int(t / 60), t, c }'
}

stage_report() {
  local status=$?
  [[ -n "$STAGE_OPEN" ]] && stage_close " (failed)"
  local now="${EPOCHREALTIME/,/.}"
  echo
  echo "Stage times (${JOBS} jobs):"
  for i in "${!STAGE_NAMES[@]}"; do
    stage_line "${STAGE_NAMES[$i]}" ${STAGE_TIMES[$i]}
  done
  local total
  total="$(awk -v a="$RUN_BEGAN" -v b="$now" 'BEGIN { printf "%.1f", b - a }')"
  stage_line "total" "$total" \
    "$(awk -v a="$RUN_CPU_BEGAN" -v b="$(children_cpu)" 'BEGIN { printf "%.1f", b - a }')"
  if [[ -n "${RUN_BOUND_MINUTES:-}" ]]; then
    echo "A full run stays under $RUN_BOUND_MINUTES min on 2 cores (JOBS=2)$(awk -v t="$total" \
      -v b="$RUN_BOUND_MINUTES" -v j="$JOBS" 'BEGIN { if (j == 2 && t > 60 * b) printf ": this one took longer" }')."
  fi
  return "$status"
}

# run_marked <command...>: runs the command with a mark of its own in the
# environment of everything it starts, then looks for what carries the mark
# still (scripts/strays.sh): a simulator, server or display that a test left
# running is named, ended, and fails the call even when the command passed.
# The mark keeps the look-up to this run: other people's processes, other
# checkouts' tests among them, never count.
run_marked() {
  local mark="orvo-run-$$-${EPOCHSECONDS}-$RANDOM" status=0
  ( export ORVO_RUN_MARK="$mark"; "$@" ) || status=$?
  if ! bash "$ROOT/scripts/strays.sh" "$mark"; then
    echo "Processes were left running (ended now)."
    status=1
  fi
  return "$status"
}

# run_fuzz <dir> <seconds> [libFuzzer options...]: runs each target for the
# given time, JOBS targets at a time, from its committed seeds and what earlier
# runs found (kept in <dir>/corpus, never in the checkout); each target's
# output goes to <dir>/<name>.log. Once every target has run, it prints how
# long each took and the end of the log of each that failed; a crash is kept
# in <dir>/artifacts and fails the call.
run_fuzz() {
  local dir="$1" seconds="$2" failed=() names=() name folder status took
  shift 2
  for folder in "$ROOT"/fuzz/*/; do
    name="$(basename "$folder")"
    [[ -x "$dir/fuzzers/$name" ]] || continue
    names+=("$name")
    mkdir -p "$dir/corpus/$name" "$dir/artifacts"
    rm -f "$dir/$name.status"
    while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
    echo "Fuzzing $name for ${seconds}s"
    (
      set +e
      began="${EPOCHREALTIME/,/.}"
      "$dir/fuzzers/$name" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$name-" "$@" \
        "$dir/corpus/$name" "$folder/corpus" >"$dir/$name.log" 2>&1
      status=$?
      echo "$status $(awk -v a="$began" -v b="${EPOCHREALTIME/,/.}" 'BEGIN { printf "%.1f", b - a }')" \
        >"$dir/$name.status"
    ) &
  done
  wait
  for name in "${names[@]}"; do
    status=1 took="?"
    [[ -f "$dir/$name.status" ]] && read -r status took <"$dir/$name.status"
    if [[ "$status" != 0 ]]; then
      echo "== $name failed (exit status $status) after $took s; end of $dir/$name.log:"
      tail -n 60 "$dir/$name.log"
      failed+=("$name")
    else
      echo "$name: $took s"
    fi
  done
  if ((${#failed[@]})); then
    echo "Fuzz targets that failed: ${failed[*]} (inputs in $dir/artifacts)"
    return 1
  fi
}
