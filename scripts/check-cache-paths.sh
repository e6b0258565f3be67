#!/usr/bin/env bash
# Checks that no compile command of a build folder names the checkout or the
# build folder where the compiler cache puts it into its key: a whole path
# there (a macro naming a fixture, a program or a folder, a precompiled
# header named by its whole path) makes the key differ from clone to clone,
# and a clone of the checkout in another folder is then compiled anew
# instead of being served by the cache (README.md, Builds, Compiler cache).
# ccache (with its base folder the checkout, as scripts/common.sh sets it)
# takes paths below the checkout relative to the folder a compile runs in
# where they are the source, the output, a dependency file, a folder to
# look for headers in (-I, -isystem, -iquote, -idirafter), a file to
# include first (-include, -imacros) or clang's precompiled header
# (-Xclang -include-pch -Xclang FILE); a prefix map (-ffile-prefix-map and
# the like) enters the key only by what it maps to. Any other word that
# holds the checkout's or the build folder's whole path fails the check,
# which names each such word once, with how many commands hold it and the
# file of one of them.
#   usage: scripts/check-cache-paths.sh BUILD_DIR
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:?usage: check-cache-paths.sh BUILD_DIR}" && pwd)"
COMMANDS="$BUILD/compile_commands.json"
if [[ ! -f "$COMMANDS" ]]; then
  echo "check-cache-paths: $COMMANDS is missing (configure the folder first)" >&2
  exit 1
fi
SOURCE="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")"

awk -f "$HERE/compile-commands.awk" "$COMMANDS" |
  awk -F'\t' -v source="$SOURCE" -v build="$BUILD" '
    function below(path) {
      return path == source || index(path, source "/") == 1
    }
    function named(word) {
      return index(word, source) > 0 || index(word, build) > 0
    }
    function flag(word, file) {
      if (!(word in count))
        example[word] = index(file, source "/") == 1 ? substr(file, length(source) + 2) : file
      count[word]++
    }
    {
      file = $1
      n = split($3, word, /[ \t]+/)
      for (i = 2; i <= n; i++) {
        w = word[i]
        if (w == "-o" || w == "-MF" || w == "-MT" || w == "-MQ") {
          i++
          continue
        }
        if (w == file || w == "-c")
          continue
        if (w ~ /^-f(file|debug|macro)-prefix-map=/)
          continue
        if (w == "-Xclang" && word[i + 1] == "-include-pch" && word[i + 2] == "-Xclang") {
          i += 3
          if (named(word[i]) && !below(word[i]))
            flag("-include-pch " word[i], file)
          continue
        }
        # What else goes to the compiler itself is hashed as it stands.
        if (w == "-Xclang") {
          i++
          if (named(word[i]))
            flag(w " " word[i], file)
          continue
        }
        if (w ~ /^-(I|isystem|iquote|idirafter|include|imacros)$/) {
          i++
          if (named(word[i]) && !below(word[i]))
            flag(w " " word[i], file)
          continue
        }
        if (w ~ /^-(I|isystem|iquote|idirafter)./) {
          path = w
          sub(/^-(I|isystem|iquote|idirafter)/, "", path)
          if (named(path) && !below(path))
            flag(w, file)
          continue
        }
        if (named(w))
          flag(w, file)
      }
      commands++
    }
    END {
      for (w in count)
        found++
      if (!found) {
        printf "check-cache-paths: none of the %d compile commands names the checkout or the build folder where the compiler cache hashes it\n", commands
        exit 0
      }
      printf "check-cache-paths: %d word(s) of the compile commands name the checkout or the build folder where the compiler cache hashes them (README.md, Builds, Compiler cache):\n", found
      for (w in count)
        printf "  %s (in %d command(s), such as that of %s)\n", w, count[w], example[w]
      exit 1
    }'
