#!/bin/sh
# The long soak: builds the soak program (with the sanitizers when asked)
# and plays games for the given number of minutes.
#   tools/soak/soak.sh [--sanitize] [--human] [minutes] [seed]
# Exit status 1 when a fault was found.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-soak"
flags=""
if [ "$1" = "--sanitize" ]; then
  build="$root/build-soak-asan"
  flags="-DSANITIZE=ON"
  shift
fi
pilot=""
if [ "$1" = "--human" ]; then
  pilot="--human"
  shift
fi
minutes=${1:-10}
seed=${2:-1}
cmake -S "$root" -B "$build" -G Ninja $flags >/dev/null
cmake --build "$build" --target soak
exec "$build/tools/soak/soak" $pilot "$minutes" "$seed"
