#!/bin/bash
# The layers of the code and what each may include of ours. Lower layers
# never include a higher one; the few calls between neighbours that the
# design needs are listed here with their reason.
#   platform   the PC itself: nothing of ours above it
#   soundkit   the sound kit: the platform
#   gfx        drawing, fonts, palette: the platform; soundkit for the
#              fades, which poll the kit on every step
#   input      keyboard handler, mouse, timer: the platform; soundkit for
#              the timer, whose tick polls the kit
#   levels     the level file: the platform; gfx for the missing-file exit,
#              which leaves mode 13h first
#   game, leveledit: everything below, never each other
#   server     the hall-of-fame server: the platform's command-line table,
#              data folder and digest; it runs the game as a program and
#              never links its code
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]="platform"
  [soundkit]="platform soundkit"
  [gfx]="platform soundkit gfx"
  [input]="platform soundkit input"
  [levels]="platform gfx levels"
  [game]="platform soundkit gfx input levels game"
  [leveledit]="platform gfx input levels leveledit"
  [server]="platform server"
)

status=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<< "$line")
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file includes $target/, which $layer/ may not: ${line#*:}"; status=1 ;;
    esac
  done < <(grep -rnE '#[[:space:]]*include[[:space:]]*"[^/"]+/' --include='*.h' --include='*.cpp' "$layer" |
           sed -E 's/^([^:]*):[0-9]+:/\1:/')
done
[ "$status" -eq 0 ] && echo "every layer includes only what it may"
exit "$status"
