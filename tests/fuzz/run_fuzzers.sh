#!/bin/bash
# Builds the fuzz targets with clang and runs each for a bounded time on its
# committed seed corpus. Usage: tests/fuzz/run_fuzzers.sh [seconds per target]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_PER_TARGET=${1:-30}
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DFUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --target fuzz_targets -j"$(nproc)"
# One target on a scratch copy of its corpus. Targets run side by side, one
# a processor, so each keeps its output and shows it when it ends.
fuzz_one() {
  local target=$1 work status=0 extra="" timeout=10
  work=$(mktemp -d)
  # The demos are seeded with the checked-in regression demos; their replay
  # runs in a child whose coverage the fuzzer does not see, so the seeds are
  # kept whole rather than reduced to the shortest input that covers as much.
  if [ "$target" = demo ]; then
    cp "$ROOT/tests/demos/"*.dem "$work/"
    extra="-reduce_inputs=0"
    timeout=30
  else
    cp "$ROOT/tests/fuzz/corpus/$target/"* "$work/"
  fi
  # -rss_limit_mb bounds memory, -timeout catches hangs; a finding fails the run.
  "$BUILD/tests/fuzz/fuzz_$target" $extra -max_total_time="$SECONDS_PER_TARGET" -timeout=$timeout \
    -rss_limit_mb=1024 -print_final_stats=1 "$work" >"$work.log" 2>&1 || status=$?
  echo "== fuzz_$target for ${SECONDS_PER_TARGET}s"
  grep -vE '^#[0-9]+' "$work.log" | tail -n 8
  rm -rf "$work" "$work.log"
  return $status
}
failed=$(mktemp)
for target in levelfile settings highscores wav soundcfg module padsettings demo; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  (fuzz_one "$target" || echo "fuzz_$target" >>"$failed") &
done
wait
if [ -s "$failed" ]; then
  echo "findings in: $(cat "$failed")"
  rm -f "$failed"
  exit 1
fi
rm -f "$failed"
