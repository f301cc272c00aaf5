#!/bin/bash
# Builds everything and starts the game in the play directory.
source "$(dirname "$0")/setup.sh"
cd "$BUILD_DIR/play"
exec "$BUILD_DIR/bin/bramboberry" "$@"
