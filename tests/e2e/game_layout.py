"""The picture is laid out for the window's actual size whatever happens to
the window, here under Xvfb with no window manager (so Alt+Enter changes
nothing of the window's size, though SDL takes it as full screen): at the
start, after Alt+Enter, after Alt+Enter again and after two resizes, the
window shows the whole picture at 4:3, black around it, the same picture
PrintScreen saves at that moment. On a still page, drawn over the title
screen by changed pixels only, the window shows exactly the saved picture.

    game_layout.py game play_dir surface|software|opengl

The last argument is the way of drawing: into the window's surface, as
without a GPU, or through one of SDL's renderers (SDL_RENDER_DRIVER)."""

import os
import shutil
import subprocess
import sys

from harness import Run, check

program, play_dir, drawing = sys.argv[1:4]
shots = os.environ.get("E2E_SHOTS")  # a folder to keep the screenshots in, if wanted


def rgb(path, crop=None):
    command = ["convert", path] + (["-crop", crop, "+repage"] if crop else []) + ["-depth", "8", "rgb:-"]
    return subprocess.run(command, capture_output=True, check=True).stdout


def check_whole_picture(run, name, number, still=False):
    run.key("Print")
    run.sleep(0.3)
    shot = run.path(name + ".png")
    run.screenshot(shot)
    if shots:
        os.makedirs(shots, exist_ok=True)
        shutil.copy(shot, os.path.join(shots, "layout_%s_%s.png" % (drawing, name)))
    # The picture in the window, against the one the game saved (the title
    # animates: most of what is not black must match).
    saved = rgb(run.path("SHOT%04d.PNG" % number))
    shown = run.picture(shot)
    lit = [i for i in range(0, len(saved), 3) if sum(saved[i:i + 3]) > 90]
    same = sum(1 for i in lit if sum(abs(saved[i + c] - shown[i + c]) for c in range(3)) < 40)
    check(len(lit) > 5000, "%s: the saved picture is nearly black" % name)
    check(same >= 0.85 * len(lit), "%s: the window shows another picture (%d of %d lit pixels the same)"
          % (name, same, len(lit)))
    if still:
        different = [i // 3 for i in range(0, len(saved), 3) if saved[i:i + 3] != shown[i:i + 3]]
        check(not different, "%s: %d pixels differ from the saved picture, the first at %r"
              % (name, len(different), [(i % 320, i // 320) for i in different[:1]]))
    # Around the 4:3 rectangle the window is black.
    g = run._window_geometry()
    width, height = int(g["WIDTH"]), int(g["HEIGHT"])
    window = rgb(shot, "%dx%d+%s+%s" % (width, height, g["X"], g["Y"]))
    pw, ph = min(width, height * 4 // 3), min(height, width * 3 // 4)
    x0, y0 = (width - pw) // 2, (height - ph) // 2
    outside = [(x, y) for y in range(0, height, 3) for x in range(0, width, 3)
               if not (x0 - 1 <= x <= x0 + pw and y0 - 1 <= y <= y0 + ph)]
    lit_outside = [p for p in outside if max(window[3 * (p[1] * width + p[0]):3 * (p[1] * width + p[0]) + 3]) > 8]
    check(not lit_outside, "%s: %d lit pixels around the picture, first at %r"
          % (name, len(lit_outside), lit_outside[:1]))


def resize(run, width, height):
    run._xdotool("windowsize", run.window, str(width), str(height))
    run.sleep(0.5)
    g = run._window_geometry()
    check((int(g["WIDTH"]), int(g["HEIGHT"])) == (width, height), "the window was not resized: %r" % g)


with Run(program, play_dir, env={} if drawing == "surface" else {"SDL_RENDER_DRIVER": drawing}) as run:
    run.wait_for_window()
    run.sleep(2)
    check_whole_picture(run, "start", 1)
    run.key("alt+Return")
    run.sleep(0.5)
    check_whole_picture(run, "full_screen", 2)
    run.key("alt+Return")
    run.sleep(0.5)
    check_whole_picture(run, "window_again", 3)
    resize(run, 700, 860)
    check_whole_picture(run, "tall", 4)
    resize(run, 1100, 500)
    check_whole_picture(run, "wide", 5)
    run.key("g")  # the first instructions page, still
    run.sleep(1.5)
    check_whole_picture(run, "still_page", 6, still=True)
    run.close_window()
    check(run.wait_exit(timeout=30) == 0, "the game did not end cleanly:\n" + run.stdout + run.stderr)
print("ok")
