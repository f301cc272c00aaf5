#!/bin/bash
# Every performance figure of the two programs:
#   - in the real window under Xvfb: the pacing of the retrace wait, CPU on
#     the title screen, in a key wait and in play, the time to the first
#     shown picture and the peak memory of game and leveledit;
#   - on the headless host: the pacing of its virtual clock and the frames
#     of play a second.
#   tools/benchsuite/run.sh [build dir] [seconds per measurement]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
cmake --build "$build" --target game leveledit play_levels play_sound pacing_bench bench_play headless_pacing >/dev/null

echo "== Real window under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/bench/pacing_bench" "$seconds"
python3 "$root/tools/benchsuite/window_figures.py" "$build/bin/bramboberry" "$build/bin/bramboberry-editor" "$build/play" "$seconds"

echo "== Headless host"
"$build/tools/benchsuite/headless_pacing"
"$build/tools/bench_play/bench_play" 20000
