#!/bin/bash
# Builds the two programs and their data (not the tests) and starts the game
# in the play directory.
BUILD_TARGETS=play_programs source "$(dirname "$0")/setup.sh"
cd "$BUILD_DIR/play"
exec "$BUILD_DIR/bin/bramboberry" "$@"
