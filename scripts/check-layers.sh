#!/bin/sh
# Checks that every include under a source folder runs down the layers: a folder may include
# only itself and the folders listed before it. The two front ends (textui, gui) share a layer
# but never include each other, and app knows the front ends only through session/FrontEnd.h;
# main.cpp may include anything. sync/ with its subfolders is one layer.
# Usage: check-layers.sh [SRC_DIR]   (default: the src/ folder beside this script)
# Prints every include against the direction and exits 1 when there is one.
set -eu
src=${1:-"$(dirname "$0")/../src"}
cd "$src"
find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.cc' \) | sort |
while IFS= read -r file; do
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" /dev/null || true
done | awk '
BEGIN {
  n = split("platform messages crypto store dbfile texts tutor settings generator sync session textui app main", order, " ")
  for (i = 1; i <= n; i++) rank[order[i]] = i
  rank["gui"] = rank["textui"]
  bad = 0
}
{
  # ./folder/sub/File.cpp:12:#include "other/File.h"
  split($0, parts, ":")
  file = parts[1]; line = parts[2]
  sub(/^\.\//, "", file)
  if (file ~ /^main\.cpp$/) next
  own = file; sub(/\/.*/, "", own)
  if (!(own in rank)) next
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
  target = inc; if (target !~ /\//) next
  sub(/\/.*/, "", target)
  if (!(target in rank)) next
  wrong = rank[target] > rank[own]
  if ((own == "textui" && target == "gui") || (own == "gui" && target == "textui")) wrong = 1
  if (own == "app" && (target == "textui" || target == "gui")) wrong = 1
  if (target == "main") wrong = 1
  if (wrong) { printf "%s:%s: %s may not include %s\n", file, line, own, inc; bad = 1 }
}
END { exit bad }
'
