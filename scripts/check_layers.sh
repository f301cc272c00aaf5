#!/bin/bash
# The layers of the code and what each may include of ours. Lower layers
# never include a higher one; the few calls between neighbours that the
# design needs are listed here with their reason.
#   pc         the emulated PC itself: nothing of ours above it
#   shell      the Linux program around it (command line, data directory,
#              window title, screenshots): the PC
#   host       the SDL, web and headless hosts: the PC and the shell
#   soundkit   the sound kit: the PC
#   gfx        drawing, fonts, palette: the PC; soundkit for the
#              fades, which poll the kit on every step
#   input      keyboard handler, mouse, timer: the PC; soundkit for
#              the timer, whose tick polls the kit
#   levels     the level file: the PC
#   game, leveledit: everything below but the hosts, never each other
#   server     the hall-of-fame server: the shell's command-line table and
#              data folder, the PC's digest and level-set names; it runs the game as a program
#              and never links its code
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [pc]="pc"
  [shell]="pc shell"
  [host]="pc shell host"
  [soundkit]="pc soundkit"
  [gfx]="pc soundkit gfx"
  [input]="pc soundkit input"
  [levels]="pc levels"
  [game]="pc shell soundkit gfx input levels game"
  [leveledit]="pc shell gfx input levels leveledit"
  [server]="pc shell server"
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
