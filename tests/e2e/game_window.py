"""The window's own keys and button: PrintScreen and F12 save the shown
picture as SHOT0001.PNG, SHOT0002.PNG, ... without the game seeing the key,
and the close button ends the game the way Escape on the title screen does.
The window has the game's title and a berry for its icon."""

import struct
import sys

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]
with Run(program, play_dir) as run:
    run.wait_for_window()
    check(run.title() == "Shooting Bramboberry", "title %r" % run.title())
    icon = run.icon()
    check(icon is not None and icon[:2] == (52, 52) and icon[2][26 * 52 + 26] >> 24 == 0xFF,
          "no 52x52 berry icon: %r" % (icon[:2] if icon else None,))
    run.sleep(1.5)
    run.key("Print", "F12")
    run.sleep(0.5)
    for name in ("SHOT0001.PNG", "SHOT0002.PNG"):
        check(run.exists(name), name + " was not saved")
        header = run.read_file(name)[:33]
        check(header[:8] == b"\x89PNG\r\n\x1a\n", name + " is no PNG")
        width, height, depth, colour = struct.unpack(">IIBB", header[16:26])
        check((width, height, depth, colour) == (320, 200, 8, 3),
              "%s is %dx%d, depth %d, colour type %d" % (name, width, height, depth, colour))
    run.close_window()
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r after the close button:\n%s%s" % (code, run.stdout, run.stderr))
    check(" " * 29 + "SHOOTING  BRAMBOBERRY" in run.stdout.split("\n"), "no exit text:\n" + run.stdout)
print("ok")
