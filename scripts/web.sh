#!/bin/bash
# The game and the level editor in a web browser. Installs what is missing,
# builds the converters natively (in $BUILD_DIR, default build) and the
# pages with emscripten into build-web/ ($WEB_BUILD_DIR), then:
#   scripts/web.sh          serves build-web/site on 127.0.0.1 ($PORT, default 8000)
#   scripts/web.sh build    only builds
#   scripts/web.sh test     runs the browser tests in headless Chromium (the
#                           page's own, then its demos, then its level sets)
#                           (screenshots into $WEB_SHOTS when set)
#   scripts/web.sh bench    measures page weight, first picture and CPU in play
set -euo pipefail
mode=${1:-serve}
case "$mode" in
  serve | build) EXTRA_PACKAGES="emscripten" ;;
  test | bench) EXTRA_PACKAGES="emscripten chromium python3-websocket python3-pil" ;;
  *) echo "usage: $0 [serve | build | test | bench]" >&2; exit 2 ;;
esac
export EXTRA_PACKAGES
BUILD_TARGETS="artwork_compiler art_icons leveltool" source "$(dirname "$0")/setup.sh"

# emcc runs its JavaScript tools with node, which finds Debian's acorn
# there only when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
WEB_BUILD_DIR=${WEB_BUILD_DIR:-$ROOT/build-web}
emcmake cmake -S "$ROOT" -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON -DNATIVE_BUILD_DIR="$BUILD_DIR"
cmake --build "$WEB_BUILD_DIR" -j"$(nproc)"
SITE="$WEB_BUILD_DIR/site"

# The browser scripts use Debian's python3-websocket and python3-pil, which
# only Debian's own python3 has.
case "$mode" in
  build) ;;
  test)
    /usr/bin/python3 "$ROOT/tests/web/browser_test.py" "$SITE" ${WEB_SHOTS:-}
    /usr/bin/python3 "$ROOT/tests/web/demos_test.py" "$SITE" ${WEB_SHOTS:-}
    exec /usr/bin/python3 "$ROOT/tests/web/sets_test.py" "$SITE" ${WEB_SHOTS:-} ;;
  bench) exec /usr/bin/python3 "$ROOT/tests/web/browser_bench.py" "$SITE" ;;
  serve)
    PORT=${PORT:-8000}
    echo "The game:   http://127.0.0.1:$PORT/"
    echo "The editor: http://127.0.0.1:$PORT/leveledit.html"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$SITE" "$PORT" ;;
esac
