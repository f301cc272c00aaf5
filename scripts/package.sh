#!/bin/bash
# Builds the Debian package the way a packager does, into $PACKAGE_BUILD_DIR
# (default build-package): Release, without the tests (GoogleTest is not
# looked for), with the distribution's hardening flags as dpkg-buildflags
# gives them (fortify, stack protector, full RELRO with bind-now, PIE) and
# the programs stripped. Prints the package's path last.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PACKAGE_BUILD_DIR=${PACKAGE_BUILD_DIR:-$ROOT/build-package}
PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libpng-dev python3 dpkg-dev file"
source "$ROOT/scripts/packages.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake takes no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go
# with the compilers'.
cppflags=$(dpkg-buildflags --get CPPFLAGS)
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
export LDFLAGS=$(dpkg-buildflags --get LDFLAGS)

rm -rf "$PACKAGE_BUILD_DIR"
cmake -S "$ROOT" -B "$PACKAGE_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
cmake --build "$PACKAGE_BUILD_DIR" -j"$(nproc)"
(cd "$PACKAGE_BUILD_DIR" && cpack -G DEB >&2)
ls "$PACKAGE_BUILD_DIR"/bramboberry_*.deb
