"""The editor's window: its own title and a berry for its icon; at start-up
the desktop pointer is placed where the editor puts its pointer (150, 50 in
the driver's units: picture pixel 75, 50), so the arrow the editor draws
sits under it; F12 saves the picture as PrintScreen does."""

import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Run, check

leveledit, play_dir = sys.argv[1], sys.argv[2]
shots = os.environ.get("E2E_SHOTS")  # a folder to keep the screenshot in, if wanted

with Run(leveledit, play_dir) as run:
    run.wait_for_window()
    run.sleep(0.5)
    check(run.title() == "Shooting Bramboberry Level Editor", "title %r" % run.title())

    icon = run.icon()
    check(icon is not None, "the window has no icon")
    width, height, pixels = icon
    opaque = [p for p in pixels if p >> 24 == 0xFF]
    check(width == height == 52 and len(opaque) > 52 * 52 // 3, "icon %dx%d, %d opaque pixels"
          % (width, height, len(opaque)))
    check(pixels[0] >> 24 == 0, "the icon's corner is not transparent")

    px, py = run.screen_point(75, 50)
    x, y = run.pointer()
    check(abs(x - px) <= 2 and abs(y - py) <= 2, "pointer at %d, %d; expected about %d, %d" % (x, y, px, py))

    shot = run.path("start.png")
    run.screenshot(shot)
    if shots:
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["cp", shot, os.path.join(shots, "editor_start.png")])
    # The arrow's white body starts one pixel right of its tip, two below.
    raw = run.picture(shot)
    white = raw[3 * (320 * 52 + 76):3 * (320 * 52 + 76) + 3]
    check(min(white) > 200, "no white arrow at picture pixel 76, 52: %r" % (white,))

    run.key("F12")
    run.sleep(0.5)
    check(run.exists("SHOT0001.PNG"), "F12 saved no picture")
    header = run.read_file("SHOT0001.PNG")[:33]
    check(struct.unpack(">II", header[16:24]) == (320, 200), "SHOT0001.PNG is not 320x200")
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
print("ok")
