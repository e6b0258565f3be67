# Reads a compile_commands.json as CMake writes it (each key on a line of
# its own) and prints each of its commands as
# "file<TAB>directory<TAB>command", the JSON escapes undone.
#   usage: awk -f scripts/compile-commands.awk BUILD_DIR/compile_commands.json
function text(line) {
  sub(/^[^:]*: "/, "", line)
  sub(/",?$/, "", line)
  gsub(/\\"/, "\"", line)
  gsub(/\\\\/, "\\", line)
  return line
}
/^  "directory": / { directory = text($0) }
/^  "command": / { command = text($0) }
/^  "file": / { print text($0) "\t" directory "\t" command }
