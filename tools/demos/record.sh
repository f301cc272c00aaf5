#!/bin/bash
# Records the regression demos again into tests/demos/, from a build of the
# tree as it is now: run it after changing how the game or the editor plays
# on purpose, look at what changed (tools/demos/record.sh, then the tests),
# and commit the new demos with the change.
#   tools/demos/record.sh [build dir]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
cmake --build "$BUILD" --target record_game_demo record_editor_demo play_levels play_sound game leveledit
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for kind in levels gadgets past80; do
  rm -rf "$scratch/play" && cp -r "$BUILD/play" "$scratch/play"
  rm -f "$scratch/play/BRAMBO.INI" "$scratch/play/BRAMBO.HI"
  (cd "$scratch/play" && "$BUILD/tools/demos/record_game_demo" "$kind" "$ROOT/tests/demos/$kind.dem" > /dev/null)
done
rm -rf "$scratch/play" && cp -r "$BUILD/play" "$scratch/play"
(cd "$scratch/play" && "$BUILD/tools/demos/record_editor_demo" "$ROOT/tests/demos/editor.dem")
for demo in levels gadgets past80; do
  (cd "$BUILD/play" && "$BUILD/bin/bramboberry" --timedemo "$ROOT/tests/demos/$demo.dem" | tail -n 1)
done
(cd "$BUILD/play" && "$BUILD/bin/bramboberry-editor" --timedemo "$ROOT/tests/demos/editor.dem" | tail -n 1)
