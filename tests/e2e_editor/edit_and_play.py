"""Level 1 is edited in the real editor with the mouse (held clicks, a drag,
a plain tap) and keys and saved; exactly the painted cells change in
BRAMBO.DAT, and the game then plays the level as the editor showed it.
Screenshots are left in the output folder."""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Run, check

leveledit, game, play_dir, out_dir = sys.argv[1:5]
RECORD, COLUMNS, ROWS = 541, 18, 10


def cell_offset(level, column, row):
    return (level - 1) * RECORD + 1 + 3 * (row * COLUMNS + column)


def cell_centre(column, row):
    return 66 + 14 * column + 6, 1 + 14 * row + 6


def cell_pixels(raw, column, row):
    x0, y0 = 66 + 14 * column, 1 + 14 * row
    return b"".join(raw[3 * (320 * y + x0):3 * (320 * y + x0 + 13)] for y in range(y0, y0 + 13))


original = open(os.path.join(play_dir, "BRAMBO.DAT"), "rb").read()
level1 = [[original[cell_offset(1, c, r)] for r in range(ROWS)] for c in range(COLUMNS)]
berries = [(c, r) for r in range(ROWS) for c in range(COLUMNS) if level1[c][r] != 0]
empties = [(c, r) for r in range(ROWS) for c in range(COLUMNS) if level1[c][r] == 0]
check(len(berries) >= 3 and len(empties) >= 5, "level 1 needs berries and empty cells")
erased = berries[:2]
trail = empties[:3]     # painted with the button held while moving
single = empties[3]     # one click
tapped = empties[4]     # one plain `xdotool click`, press and release at once

with Run(leveledit, play_dir, args=["/PLUNK"], keep_dir=True) as edit:
    edit.wait_for_window()
    edit.key("l")
    edit.sleep(0.3)
    edit.type("1", delay=0.3)
    edit.key("Return")
    edit.sleep(0.3)
    # Kind 4, EXPLODE (the start status), 3 hits.
    edit.key("1", "1", "1", "3", "3", delay=0.15)
    for column, row in erased:
        edit.mouse_to(*cell_centre(column, row))
        edit.sleep(0.1)
        edit.click(3)
        edit.sleep(0.1)
    edit.mouse_to(*cell_centre(*trail[0]))
    edit.sleep(0.1)
    edit.button(1, True)
    for cell in trail:
        edit.mouse_to(*cell_centre(*cell))
        edit.sleep(0.15)
    edit.button(1, False)
    edit.sleep(0.1)
    edit.mouse_to(*cell_centre(*single))
    edit.sleep(0.1)
    edit.click(1)
    edit.sleep(0.1)
    edit.mouse_to(*cell_centre(*tapped))
    edit.sleep(0.1)
    edit.tap(1)
    edit.sleep(0.2)
    edit.screenshot(os.path.join(out_dir, "editor_painted.png"))
    edit.mouse_to(250, 170)  # off the grid, so the pointer covers no cell
    edit.sleep(0.3)
    edit.screenshot(os.path.join(out_dir, "editor.png"))
    edited = edit.picture(os.path.join(out_dir, "editor.png"))
    edit.key("s")
    edit.sleep(0.3)
    edit.key("Escape")
    code = edit.wait_exit(timeout=20)
    check(code == 0, "editor exit code %r:\n%s%s" % (code, edit.stdout, edit.stderr))
    saved = edit.read_file("BRAMBO.DAT")
    check(not edit.exists("BRM2.DAT"), "BRM2.DAT left behind")
    edit_dir = edit.dir

expected = bytearray(original)
for column, row in erased:
    at = cell_offset(1, column, row)
    expected[at:at + 3] = bytes([0, 1, 3])
for column, row in trail + [single, tapped]:
    at = cell_offset(1, column, row)
    expected[at:at + 3] = bytes([4, 1, 3])
changed = [i for i in range(len(original)) if saved[i] != expected[i]] if len(saved) == len(original) else ["size"]
check(not changed, "BRAMBO.DAT differs from the painting at bytes %r" % changed[:20])

try:
    with Run(game, edit_dir) as play:
        play.wait_for_window()
        play.sleep(2.0)
        play.key("p")
        play.sleep(6.0)  # introduction with the password, then the play screen fades in
        play.screenshot(os.path.join(out_dir, "game.png"))
        played = play.picture(os.path.join(out_dir, "game.png"))
        play.close_window()
        play.wait_exit(timeout=20)
finally:
    shutil.rmtree(edit_dir, ignore_errors=True)

different = [(c, r) for r in range(ROWS) for c in range(COLUMNS)
             if cell_pixels(edited, c, r) != cell_pixels(played, c, r)]
check(not different, "the game shows other cells than the editor: %r" % different)
black = bytes(13 * 13 * 3)
check(all(cell_pixels(played, c, r) == black for c, r in erased), "erased berries still shown in the game")
check(all(cell_pixels(played, c, r) != black for c, r in trail + [single, tapped]), "painted berries missing in the game")
print("ok")
