#!/bin/sh
# Renders a module through our kit (dsmrender) and through openmpt123, and
# prints the level figures and draws a spectrogram of each, for comparing
# by ear and by numbers.
#
# usage: listen.sh DSMRENDER MODULE.DSM OUTDIR [SECONDS]
set -e
render=$1 module=$2 out=$3 seconds=${4:-65}
mkdir -p "$out"
"$render" "$module" "$out/ours.wav" "$seconds"
sox "$out/ours.wav" -n stats 2>&1 | grep -E 'RMS lev|Pk lev|Length'
sox "$out/ours.wav" -n remix 1 trim 0 16 spectrogram -x 1200 -y 400 -t "our kit" -o "$out/ours.png"
if command -v openmpt123 >/dev/null; then
  python3 "$(dirname "$0")/zero_periods.py" "$module" "$out/openmpt.dsm"
  openmpt123 --quiet --render "$out/openmpt.dsm" >/dev/null
  sox "$out/openmpt.dsm.wav" -n stats 2>&1 | grep -E 'RMS lev|Pk lev|Length'
  sox "$out/openmpt.dsm.wav" -n remix 1 trim 0 16 spectrogram -x 1200 -y 400 -t openmpt123 -o "$out/openmpt.png"
fi
