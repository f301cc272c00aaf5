#!/bin/bash
# Records the regression demos of the newest rules version into tests/demos/
# as KIND-rulesN.dem, from a build of the tree as it is now. The demos of
# older rules versions are never recorded again: they must go on replaying
# as they are. Run it after adding a rules version, or after changing how
# the newest one plays before it is released, and commit the demos with
# the change. A suffix keeps the newest version's demos of older level
# files beside new ones (-reordered: recorded on the shipped levels after
# levels 21-80 were put in climbing order; the others of rules 2 are on
# the first release's levels, kept as the retired level file
# levels/retired/FIRST.DAT).
#   tools/demos/record.sh [build dir [name suffix]]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
SUFFIX=${2:-}
cmake --build "$BUILD" --target record_game_demo record_editor_demo play_levels play_sound game leveledit
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The rules version a demo was recorded under, from its replay's report.
rules_of() { "$1" --timedemo "$2" | sed -n 's/^Demo .*: rules \([0-9]*\), .*/\1/p' | tail -n 1; }
keep() {  # program, recorded demo, kind
  local rules
  rules=$(cd "$BUILD/play" && rules_of "$1" "$2")
  [ "$rules" -gt 1 ] || { echo "record.sh: $3 was recorded under rules '$rules'" >&2; exit 1; }
  cp "$2" "$ROOT/tests/demos/$3-rules$rules$SUFFIX.dem"
  (cd "$BUILD/play" && "$1" --timedemo "$ROOT/tests/demos/$3-rules$rules$SUFFIX.dem" | tail -n 1)
}
for kind in levels gadgets past80; do
  rm -rf "$scratch/play" && cp -r "$BUILD/play" "$scratch/play"
  rm -f "$scratch/play/BRAMBO.INI" "$scratch/play/BRAMBO.HI"
  (cd "$scratch/play" && "$BUILD/tools/demos/record_game_demo" "$kind" "$scratch/$kind.dem" > /dev/null)
  keep "$BUILD/bin/bramboberry" "$scratch/$kind.dem" "$kind"
done
rm -rf "$scratch/play" && cp -r "$BUILD/play" "$scratch/play"
(cd "$scratch/play" && "$BUILD/tools/demos/record_editor_demo" "$scratch/editor.dem")
keep "$BUILD/bin/bramboberry-editor" "$scratch/editor.dem" editor
