#!/usr/bin/env bash
# Checks that the program's layers depend one way. The README's Layout names
# the layers of corvid/ from the bottom up on its line "Layers of corvid/,
# bottom to top: `a/`, `b/`, ..."; this fails when
# - a layer named there has no folder under corvid/, or corvid/ has a folder
#   with code that is not one of them (the folders without program code,
#   resources/ and translations/, stay beside them; translations/ has a test
#   of its own, which reads the sources and includes none of them);
# - a file of corvid/ (tests included) includes, itself or through the files
#   it includes, a file of a layer above its own, or a corvid/ path outside
#   the layers;
# - the preprocessor cannot read a file of corvid/ (an include whose name
#   is no quoted or angled name, not even once its macros are expanded), or
#   a file includes a name found nowhere that the build does not generate
#   (AutoMoc's "<name>.moc" and "moc_<name>.cpp", AutoUic's "ui_<name>.h",
#   AutoRcc's "qrc_<name>.cpp", each named without a folder).
# It asks the build: the checkout is configured (file by file, tests on)
# for each configuration the scripts build, in build/layers/<name>: the
# default configure (GCC, no build type), the release build and the
# benchmarks (GCC, RelWithDebInfo), the test build (clang, Debug with
# AddressSanitizer), the ThreadSanitizer and the fuzz builds, so that each
# file is read with the definitions each of them gives it (QT_NO_DEBUG_OUTPUT
# and QT_NO_DEBUG outside Debug, NDEBUG in the release build, the
# compiler's and the sanitizers' own). Every source of corvid/ is read on
# its own with its compile command, so that no file's macros reach
# another, by the compiler's preprocessor, which names every file it
# opened, as it found it on the disk, in its dependency output (-M; a #line
# directive changes nothing there; -MG lists a name found nowhere as
# written) and shows which file included which (-H). A header is read on
# its own too (with the command of the nearest source of its folder) where
# no source of its layer or a lower one includes it, or where an including
# file's macros may change what it includes. A file is read again in a
# later configuration only where that can change what it includes: its
# include folders differ, or a file it opened (itself among them) has an
# include of the project inside an #if or an include named by a macro. A
# file that reaches a higher layer only through others is named with the
# files between.
#   usage: scripts/check-layers.sh [root]
# JOBS files are read at a time (default: the number of processors).
set -euo pipefail
# An absolute path without "." or "..": the includes are followed from it.
ROOT="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
README="$ROOT/README.md"
CORVID="$ROOT/corvid"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
LAYERS_BUILD="$ROOT/build/layers"
SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

line="$(grep -m1 '^ *- *Layers of `corvid/`, bottom to top:' "$README" || true)"
if [[ -z "$line" ]]; then
  echo "check-layers: README.md names no layers (a line \"Layers of \`corvid/\`, bottom to top: ...\")" >&2
  exit 1
fi
mapfile -t LAYERS < <(grep -o '`[a-z]*/`' <<<"${line#*top:}" | tr -d '`/')
if ((${#LAYERS[@]} < 2)); then
  echo "check-layers: the README's layer line names fewer than two layers: $line" >&2
  exit 1
fi

failed=0
for layer in "${LAYERS[@]}"; do
  if [[ ! -d "$CORVID/$layer" ]]; then
    echo "check-layers: the README's layer $layer/ has no folder corvid/$layer/" >&2
    failed=1
  fi
done
for dir in "$CORVID"/*/; do
  name="$(basename "$dir")"
  [[ " ${LAYERS[*]} " == *" $name "* ]] && continue
  if [[ -n "$(find "$dir" -path '*/tests' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | head -n 1)" ]]; then
    echo "check-layers: corvid/$name/ holds code but is no layer of the README's Layout" >&2
    failed=1
  fi
done

for tool in cmake gcc g++ clang clang++ ninja; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-layers: needs $tool (scripts/test.sh installs it)" >&2
    exit 1
  fi
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The configurations, as "name|C compiler|C++ compiler|CMake options": each
# configuration the scripts build, by the definitions it gives (the
# ThreadSanitizer and fuzz builds only build part of corvid/).
CONFIGURATIONS=(
  "default|gcc|g++|"
  "release|gcc|g++|-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_BENCH=ON"
  "test|clang|clang++|-DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZE=ON -DORVO_BENCH=ON"
  "tsan|clang|clang++|-DCMAKE_BUILD_TYPE=Debug -DORVO_TSAN=ON"
  "fuzz|clang|clang++|-DCMAKE_BUILD_TYPE=Debug -DORVO_FUZZ=ON"
)
NAMES=()
for configuration in "${CONFIGURATIONS[@]}"; do
  IFS='|' read -r name cc cxx options <<<"$configuration"
  NAMES+=("$name")
  read -r -a options <<<"$options"
  (
    cmake -S "$ROOT" -B "$LAYERS_BUILD/$name" -G Ninja --no-warn-unused-cli -Wno-dev \
      "-DCMAKE_C_COMPILER=$cc" "-DCMAKE_CXX_COMPILER=$cxx" -DCMAKE_UNITY_BUILD=OFF \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DORVO_TESTS=ON "${options[@]}" \
      >"$WORK/configure-$name.log" 2>&1 || echo failed >"$WORK/configure-$name.failed"
  ) &
done
wait
for name in "${NAMES[@]}"; do
  if [[ -e "$WORK/configure-$name.failed" ]]; then
    echo "check-layers: the $name configuration could not be configured:" >&2
    tail -n 30 "$WORK/configure-$name.log" >&2
    exit 1
  fi
done

# The compile commands of each configuration that read a file of corvid/,
# numbered, as "N<TAB>configuration<TAB>file<TAB>folder<TAB>command<TAB>
# include flags", the command's JSON escapes undone; the include flags
# (-I, -isystem, -include and the like) tell whether a file finds the same
# files in two configurations.
for name in "${NAMES[@]}"; do
  awk -f "$SCRIPTS/compile-commands.awk" "$LAYERS_BUILD/$name/compile_commands.json" |
    awk -F'\t' -v name="$name" -v corvid="$CORVID/" 'index($1, corvid) == 1 { print name "\t" $0 }'
done >"$WORK/sources"
number_units() {
  awk -F'\t' -v builds="$LAYERS_BUILD/" -v start="$1" '
    {
      n = split($4, word, " ")
      key = ""
      for (i = 2; i <= n; i++) {
        if (word[i] ~ /^(-I|-isystem|-iquote|-idirafter|-include|-imacros|--sysroot|-nostdinc)/) {
          flag = word[i]
          if (flag ~ /^(-isystem|-iquote|-idirafter|-include|-imacros|-I)$/ && i < n)
            flag = flag " " word[++i]
          # A folder of the build holds what the build generates, which
          # includes no file of corvid/.
          if (index(flag, builds) == 0)
            key = key " " flag
        }
      }
      print start + NR "\t" $0 "\t" key
    }'
}
number_units 0 <"$WORK/sources" >"$WORK/units"

# read_units (N<TAB>CONFIGURATION<TAB>FILE<TAB>FOLDER<TAB>COMMAND)...: each
# file read by the preprocessor with its command's flags (the object, the
# dependency file and the warnings left out); its dependency list goes to
# WORK/N.deps, the tree of the files it opened (-H) and any error to
# WORK/N.err.
read_units() {
  local unit n name file folder command words word flags skip
  for unit in "$@"; do
    IFS=$'\t' read -r n name file folder command <<<"$unit"
    eval "words=($command)"
    flags=()
    skip=0
    for word in "${words[@]:1}"; do
      if ((skip)); then
        skip=0
        continue
      fi
      case "$word" in
        -o | -MF | -MT | -MQ) skip=1 ;;
        -c | -MD | -MMD | -W*) ;;
        *) flags+=("$word") ;;
      esac
    done
    if ! (cd "$folder" && "${words[0]}" "${flags[@]}" -w -M -MG -MT unit -H) >"$WORK/$n.deps" 2>"$WORK/$n.err"; then
      echo "error: the preprocessor failed" >>"$WORK/$n.err"
    fi
  done
}
export -f read_units
export WORK

# run_units LIST: reads the units of the list, JOBS at a time.
run_units() {
  cut -f1-5 "$1" | tr '\n' '\0' | xargs -0 -r -P "$JOBS" -n 8 bash -c 'read_units "$@"' _
}

# variable_files: the files of the checkout (outside build/) named by the
# dependency lists read so far that can make one configuration, or one
# including file, make a file include other files than another: an include
# of a file of the project inside #if, #ifdef or #ifndef (a system header
# includes no file of the project), or one named by a macro. Comments,
# string literals and continued lines are taken as the compiler takes them.
variable_files() {
  cut -f1 "$WORK/read" | sed "s|.*|$WORK/&.deps|" | xargs -r cat |
    awk -v root="$ROOT/" -v build="$ROOT/build/" '
      {
        sub(/\\$/, "")
        for (i = 1; i <= NF; i++)
          if (index($i, root) == 1 && index($i, build) != 1 && !seen[$i]++)
            print $i
      }' |
    perl -e '
      # The folders of the checkout: an angled name below one of them is a
      # file of the project; any other angled name, a system header, which
      # includes none.
      my %project = map { (split m{/})[-1] => 1 } grep { -d } glob("$ARGV[0]/*");
      while (my $file = <STDIN>) {
        chomp $file;
        open(my $in, "<", $file) or next;
        my $text = do { local $/; <$in> };
        close $in;
        $text =~ s/\\\n//g;
        $text =~ s{(?<![A-Za-z0-9_])(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(.*?\)\1"|//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'"'"'(?:\\.|[^'"'"'\\\n])*'"'"'}{
          my $m = $&;
          $m =~ m{^(?:/[/*]|(?:u8|u|U|L)?R")} ? (" " . ("\n" x ($m =~ tr/\n//))) : $m
        }gse;
        my ($depth, $variable) = (0, 0);
        for my $line (split /\n/, $text) {
          next unless $line =~ /^\s*(?:#|%:)\s*(\w+)(.*)$/;
          my ($directive, $rest) = ($1, $2);
          if ($directive =~ /^if(?:def|ndef)?$/) { $depth++; }
          elsif ($directive eq "endif") { $depth--; }
          elsif ($directive =~ /^(?:include|include_next|import)$/) {
            $rest =~ s/^\s+//;
            if ($rest !~ /^["<]/) { $variable = 1; last; }
            next unless $depth > 0;
            if ($rest =~ /^"/ || ($rest =~ m{^<\s*([^/>\s]+)/} && $project{$1})) { $variable = 1; last; }
          }
        }
        print "$file\n" if $variable;
      }' "$ROOT" | LC_ALL=C sort -u >"$WORK/variable"
}

# The first configuration reads each of its sources.
first="${NAMES[0]}"
awk -F'\t' -v first="$first" '$2 == first' "$WORK/units" >"$WORK/run"
run_units "$WORK/run"
cp "$WORK/run" "$WORK/read"
variable_files

# The awk functions of the two readings below that place a path: normal()
# gives it without "." and "x/.." and without doubled slashes, layer()
# names the layer of corvid/ it lies in (empty outside corvid/).
PATHS='
  function normal(path,    parts, n, i, kept, k, out) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".")
        continue
      if (parts[i] == ".." && k > 0 && kept[k] != "..") {
        k--
        continue
      }
      kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++)
      out = out "/" kept[i]
    return out == "" ? "/" : out
  }
  function layer(path,    rest) {
    if (index(path, corvid "/") != 1)
      return ""
    rest = substr(path, length(corvid) + 2)
    sub(/\/.*$/, "", rest)
    return rest
  }
'

# A header is read on its own too where a source's reading may not show
# what it includes: where no source of its layer or a lower one includes it,
# or where a reading that includes it opened a variable file (whose
# includes the including file's macros may change). Its command is that of
# the nearest source of its folder or a folder above, in each
# configuration.
find "$CORVID" -name '*.h' -print | LC_ALL=C sort >"$WORK/headers"
awk -F'\t' -v corvid="$CORVID" -v work="$WORK" -v layers="${LAYERS[*]}" "$PATHS"'
  BEGIN {
    n = split(layers, name, " ")
    for (i = 1; i <= n; i++) rank[name[i]] = i
  }
  FILENAME == work "/variable" { variable[$0] = 1; next }
  FILENAME == work "/read" {
    deps = work "/" $1 ".deps"
    text = ""
    while ((getline l < deps) > 0) { sub(/\\$/, "", l); text = text " " l }
    close(deps)
    m = split(text, part, " ")
    touched = 0
    for (i = 1; i <= m; i++) if (part[i] in variable) touched = 1
    from = layer($3)
    for (i = 1; i <= m; i++) {
      d = normal(part[i])
      if (touched) affected[d] = 1
      if ((from in rank) && (layer(d) in rank) && rank[from] <= rank[layer(d)])
        covered[d] = 1
    }
    next
  }
  !($0 in covered) || ($0 in affected) { print }
' "$WORK/variable" "$WORK/read" "$WORK/headers" >"$WORK/own"
awk -F'\t' -v work="$WORK" '
  FILENAME == work "/units" {
    folder = $3
    sub(/\/[^\/]*$/, "", folder)
    if (!(($2 "\t" folder) in near))
      near[$2 "\t" folder] = $0
    if (!($2 in any))
      any[$2] = $0
    names[$2] = 1
    next
  }
  {
    for (name in names) {
      folder = $0
      sub(/\/[^\/]*$/, "", folder)
      while (!((name "\t" folder) in near) && folder ~ /\//)
        sub(/\/[^\/]*$/, "", folder)
      # Without a source above it, the first of the configuration.
      split((name "\t" folder) in near ? near[name "\t" folder] : any[name], unit, "\t")
      # The header in place of the source, read as C++.
      command = unit[5]
      at = index(command, unit[3])
      if (!at)
        continue
      command = substr(command, 1, at - 1) "-x c++ " $0 substr(command, at + length(unit[3]))
      print name "\t" $0 "\t" unit[4] "\t" command
    }
  }' "$WORK/units" "$WORK/own" | number_units "$(wc -l <"$WORK/units")" >>"$WORK/units"
awk -F'\t' -v first="$first" -v work="$WORK" '
  FILENAME == work "/read" { read[$1] = 1; next }
  $2 == first && !($1 in read)' "$WORK/read" "$WORK/units" >"$WORK/run"
run_units "$WORK/run"
cat "$WORK/run" >>"$WORK/read"

# Each later configuration reads the units no earlier one read, those whose
# include flags differ from their earlier reading's, and those whose
# earlier reading opened a variable file.
for name in "${NAMES[@]:1}"; do
  variable_files
  awk -F'\t' -v name="$name" -v work="$WORK" '
    FILENAME == work "/variable" { variable[$0] = 1; next }
    FILENAME == work "/read" {
      if (!($3 in earlier)) { earlier[$3] = $1; key[$3] = $6 }
      next
    }
    $2 != name { next }
    !($3 in earlier) || key[$3] != $6 { print; next }
    {
      deps = work "/" earlier[$3] ".deps"
      again = 0
      while ((getline l < deps) > 0) {
        sub(/\\$/, "", l)
        m = split(l, part, " ")
        for (i = 1; i <= m; i++) if (part[i] in variable) again = 1
      }
      close(deps)
      if (again) print
    }' "$WORK/variable" "$WORK/read" "$WORK/units" >"$WORK/run"
  run_units "$WORK/run"
  cat "$WORK/run" >>"$WORK/read"
done

# What each reading found, as "file<TAB>kind<TAB>what<TAB>through<TAB>
# configuration<TAB>first reading of the file (1 or 0)", kinds "higher",
# "outside", "nowhere" and "error" (what: the error's lines).
awk -F'\t' -v root="$ROOT" -v corvid="$CORVID" -v work="$WORK" -v layers="${LAYERS[*]}" "$PATHS"'
  function shown(path) {
    return index(path, root "/") == 1 ? substr(path, length(root) + 2) : path
  }
  BEGIN {
    n = split(layers, name, " ")
    for (i = 1; i <= n; i++) rank[name[i]] = i
  }
  {
    unit = $1; configuration = $2; file = normal($3)
    own = layer(file)
    if (own == "")
      next
    firstreading = !(file in readbefore)
    readbefore[file] = 1
    # The tree of the files opened, depth by depth, and the errors.
    count = 0; errors = ""; guards = 0
    errfile = work "/" unit ".err"
    while ((getline l < errfile) > 0) {
      if (l ~ /^Multiple include guards may be useful for:/) { guards = 1; continue }
      if (guards) continue
      if (match(l, /^\.+ /)) {
        depth[++count] = RLENGTH - 1
        opened[count] = normal(substr(l, RLENGTH + 1))
        continue
      }
      if (l ~ /(^|: )(fatal )?error: / || errors != "")
        errors = errors (errors == "" ? "" : "\\n") l
    }
    close(errfile)
    if (errors != "") {
      print file "\t" "error" "\t" errors "\t\t" configuration "\t" firstreading
      next
    }
    depsfile = work "/" unit ".deps"
    text = ""
    while ((getline l < depsfile) > 0) {
      sub(/\\$/, "", l)
      text = text " " l
    }
    close(depsfile)
    gsub(/\\ /, "\001", text)
    m = split(text, dep, " ")
    for (i = 1; i <= m; i++) {
      d = dep[i]
      gsub(/\001/, " ", d)
      if (d == "" || d == "unit:")
        continue
      if (d !~ /^\//) {
        # A file an option names by a path relative to the folder of the
        # compile (the ignore list of the sanitizers) is listed as it was
        # found from there.
        if ((getline probe < ($4 "/" d)) >= 0) {
          close($4 "/" d)
          d = $4 "/" d
        } else {
          generated = d ~ /^([^\/]+\.moc|moc_[^\/]+\.cpp|ui_[^\/]+\.h|qrc_[^\/]+\.cpp)$/
          if (!generated)
            print file "\t" "nowhere" "\t" d "\t\t" configuration "\t" firstreading
          continue
        }
      }
      d = normal(d)
      if (index(d, corvid "/") != 1 || d == file)
        continue
      to = layer(d)
      kind = ""
      if (!(own in rank))
        kind = to == own ? "" : "unplaced"
      else if (!(to in rank))
        kind = "outside"
      else if (rank[to] > rank[own])
        kind = "higher"
      if (kind == "")
        continue
      # The files between the unit and the one it reached.
      through = ""
      for (k = 1; k <= count; k++)
        if (opened[k] == d) break
      if (k <= count) {
        want = depth[k] - 1
        for (j = k - 1; j >= 1 && want >= 1; j--)
          if (depth[j] == want) {
            through = shown(opened[j]) (through == "" ? "" : ", " through)
            want--
          }
      }
      print file "\t" kind "\t" d "\t" through "\t" configuration "\t" firstreading
    }
  }' "$WORK/read" | LC_ALL=C sort -u >"$WORK/found"

# One line for each fault of a file, naming the configurations that showed
# it when its first reading did not.
awk -F'\t' -v root="$ROOT" -v corvid="$CORVID" -v names="${NAMES[*]}" '
  function shown(path) {
    return index(path, root "/") == 1 ? substr(path, length(root) + 2) : path
  }
  BEGIN { configurations = split(names, name, " ") }
  {
    k = $1 "\t" $2 "\t" $3
    if (!(k in seen)) { order[++n] = k; seen[k] = 1; through[k] = $4 }
    if ($6 == 1) always[k] = 1
    else showed[k "\t" $5] = 1
  }
  END {
    for (i = 1; i <= n; i++) {
      k = order[i]
      split(k, f, "\t")
      from = substr(f[1], length(corvid) + 2)
      sub(/\/.*$/, "", from)
      # "the test, tsan and fuzz configurations", in the order of the list.
      list = ""; count = 0
      for (j = 1; j <= configurations; j++)
        if ((k "\t" name[j]) in showed) shows[++count] = name[j]
      for (j = 1; j <= count; j++)
        list = list (j == 1 ? "" : j == count ? " and " : ", ") shows[j]
      where = (k in always) ? "" : " (in the " list " configuration" (count > 1 ? "s" : "") ")"
      via = through[k] == "" ? "" : ", through " through[k]
      if (f[2] == "error") {
        text = f[3]
        gsub(/\\n/, "\n  ", text)
        print "check-layers: the preprocessor could not read " shown(f[1]) where ":\n  " text
      } else if (f[2] == "nowhere")
        print "check-layers: " shown(f[1]) " (" from "/) includes \"" f[3] "\", found nowhere" \
              " (no such file, and no name the build generates)" where
      else if (f[2] == "unplaced")
        print "check-layers: " shown(f[1]) " includes " shown(f[3]) via ", but corvid/" from \
              "/ is no layer of the README'"'"'s Layout" where
      else if (f[2] == "outside")
        print "check-layers: " shown(f[1]) " (" from "/) includes " shown(f[3]) \
              ", which is in no layer" via where
      else {
        to = substr(f[3], length(corvid) + 2)
        sub(/\/.*$/, "", to)
        print "check-layers: " shown(f[1]) " (" from "/) includes " shown(f[3]) \
              " of the higher layer " to "/" via where
      }
    }
  }' "$WORK/found" >"$WORK/report"
if [[ -s "$WORK/report" ]]; then
  cat "$WORK/report" >&2
  failed=1
fi

if ((failed)); then
  echo "check-layers: the layers of corvid/ from the bottom up are: ${LAYERS[*]}" >&2
  exit 1
fi
echo "check-layers: corvid/ keeps its layers ${LAYERS[*]} ($(wc -l <"$WORK/read") readings of $(cut -f3 "$WORK/read" | LC_ALL=C sort -u | wc -l) files in ${#NAMES[@]} configurations)"
