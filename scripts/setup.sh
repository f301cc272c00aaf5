# Sourced by play.sh, test.sh and web.sh: installs what the build needs
# (Debian 12) and configures and builds the tree in $BUILD_DIR (default:
# build). EXTRA_PACKAGES are installed too; BUILD_TARGETS, when set, are
# the only targets built.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libpng-dev libgtest-dev xvfb xauth xdotool imagemagick python3 libgl1-mesa-dri libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libpqxx-dev postgresql ${EXTRA_PACKAGES:-}"

source "$ROOT/scripts/packages.sh"

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DWERROR=ON ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
