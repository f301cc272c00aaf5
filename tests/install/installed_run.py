"""An installed game (an install prefix, or a Debian package unpacked into
a scratch root) started from an empty directory with an empty home: the
player's data directory is made with the default files, the title screen
appears, Escape ends with code 0, a second start keeps the files, and the
editor saves into the player's directory, never into the shipped data.

    installed_run.py <prefix> <output folder>

<prefix> holds bin/ (games/ in the Debian package) and share/ as installed;
the screenshots are left in the output folder."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Run, check

prefix, out_dir = (os.path.abspath(a) for a in sys.argv[1:3])
programs = os.path.join(prefix, "games" if os.path.isdir(os.path.join(prefix, "games")) else "bin")
game = os.path.join(programs, "bramboberry")
editor = os.path.join(programs, "bramboberry-editor")
shared = os.path.join(prefix, "share", "bramboberry")
RECORD = 541


def snapshot(folder):
    """The files below 'folder' by their paths in it (levels/ENCORE.DAT)."""
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(top, name), folder)
            if path not in (".stdout", ".stderr"):  # the harness's captures
                files[path] = open(os.path.join(top, name), "rb").read()
    return dict(sorted(files.items()))


def lit(raw, top, bottom):
    """The share of pixels in rows top..bottom-1 that are not black."""
    pixels = [raw[i:i + 3] for i in range(3 * 320 * top, 3 * 320 * bottom, 3)]
    return sum(1 for p in pixels if max(p) > 40) / len(pixels)


def start_game(name):
    """Starts the game from an empty working directory; checks the title screen
    and that Escape ends it with code 0. Returns its working directory's files."""
    with Run(game, shared, files=[]) as run:
        run.wait_for_window()
        run.sleep(2.5)
        shot = os.path.join(out_dir, name)
        run.screenshot(shot)
        raw = run.picture(shot)
        # The title logo fills the top of the screen, the scroller runs below.
        check(lit(raw, 10, 50) > 0.2, "%s: no title logo on the screen" % name)
        run.key("Escape")
        code = run.wait_exit(timeout=30)
        check(code == 0, "%s: exit code %r:\n%s%s" % (name, code, run.stdout, run.stderr))
        return snapshot(run.dir)


os.makedirs(out_dir, exist_ok=True)
home = tempfile.mkdtemp(prefix="brambo-home-")
saved_env = dict(os.environ)
try:
    os.environ["HOME"] = home
    os.environ.pop("XDG_DATA_HOME", None)
    data = os.path.join(home, ".local", "share", "bramboberry")
    shipped = snapshot(shared)

    left = start_game("installed_title.png")
    check(not left, "files written into the working directory: %r" % list(left))
    check(os.path.isdir(data), "no data directory " + data)
    first = snapshot(data)
    check(set(first) == {"BRAMBO.DAT", "BRAMBO.INI", "BRAMBO.HI", "levels/ENCORE.DAT",
                          "levels/retired/FIRST.DAT", "levels/retired/ENCORE-1.DAT"},
          "the data directory holds %r" % list(first))
    check(first["BRAMBO.DAT"] == shipped["BRAMBO.DAT"], "BRAMBO.DAT is not the shipped level file")
    for kept in ("levels/ENCORE.DAT", "levels/retired/FIRST.DAT", "levels/retired/ENCORE-1.DAT"):
        check(first.get(kept) == shipped[kept], "the level set %s is not the shipped one" % kept)

    # A level file of the player's own is kept, and so is everything else.
    own = bytearray(first["BRAMBO.DAT"])
    own[20 * RECORD + 1:20 * RECORD + 4] = bytes([1, 1, 1])
    with open(os.path.join(data, "BRAMBO.DAT"), "wb") as f:
        f.write(own)
    start_game("installed_title_again.png")
    second = snapshot(data)
    check(second == dict(first, **{"BRAMBO.DAT": bytes(own)}), "the second start changed the player's files")

    # The editor shows level 21; a right click empties the berry put there above, S saves.
    with Run(editor, shared, files=[]) as edit:
        edit.wait_for_window()
        edit.mouse_to(66 + 6, 1 + 6)
        edit.sleep(0.2)
        edit.click(3)
        edit.sleep(0.2)
        edit.key("s")
        edit.sleep(0.5)
        edit.key("Escape")
        code = edit.wait_exit(timeout=20)
        check(code == 0, "editor exit code %r:\n%s%s" % (code, edit.stdout, edit.stderr))
        check(not snapshot(edit.dir), "the editor wrote into its working directory")
    edited = snapshot(data)["BRAMBO.DAT"]
    changed = [i for i in range(len(own)) if edited[i] != own[i]] if len(edited) == len(own) else ["size"]
    check(changed and all(20 * RECORD <= i < 21 * RECORD for i in changed),
          "the editor's save changed bytes %r of BRAMBO.DAT" % changed[:10])
    check(snapshot(shared) == shipped, "the shipped data changed")
finally:
    os.environ.clear()
    os.environ.update(saved_env)
    shutil.rmtree(home, ignore_errors=True)
print("ok")
