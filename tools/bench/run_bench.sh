#!/bin/bash
# Runs pacing_bench in the real SDL window on a virtual X display.
#   tools/bench/run_bench.sh [build dir] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
seconds=${2:-10}
cmake --build "$build" --target pacing_bench >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/bench/pacing_bench" "$seconds"
