#!/bin/bash
# Builds everything and runs every test, the end-to-end runs under Xvfb included.
source "$(dirname "$0")/setup.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
