"""Demos that do not fit are refused with one line and exit code 2, before
anything is replayed; a demo that no longer matches the game is stopped at
the first checkpoint that differs, with exit code 1."""
import os
import shutil
import subprocess
import sys
import tempfile

import demo_file as records_of

game, editor, play_dir, demo_dir = sys.argv[1:5]
good = open(os.path.join(demo_dir, "levels.dem"), "rb").read()
scratch = tempfile.mkdtemp()
failed = False


def demo_file(name, data):
    path = os.path.join(scratch, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def play_copy(change=None):
    """The play directory's files and its level sets (levels.dem is on the retired FIRST)."""
    folder = tempfile.mkdtemp(dir=scratch)
    for name in os.listdir(play_dir):
        if name.upper() not in ("BRAMBO.INI", "BRAMBO.HI") and os.path.isfile(os.path.join(play_dir, name)):
            shutil.copy(os.path.join(play_dir, name), folder)
    shutil.copytree(os.path.join(play_dir, "levels"), os.path.join(folder, "levels"))
    if change:
        change(folder)
    return folder


def on_another_level_file(data):
    """The demo as if recorded on a level file no installed set has (its
    level file's digest changed, the checksum made right)."""
    header, records = records_of.read(data)
    r = records_of.Reader(header)
    r.at = 10
    r.varint()  # the rules version
    r.fixed()  # the time of day
    header = bytearray(header)
    header[r.at] ^= 0x01
    return records_of.write(bytes(header), records)


def without_an_effect(folder):
    os.remove(os.path.join(folder, "boing.wav"))


game_elsewhere = os.path.join(scratch, "bramboberry")
shutil.copy(game, game_elsewhere)

damaged = bytearray(good)
damaged[len(good) // 2] ^= 0x40
other_version = bytearray(good)
other_version[8] = 9
newer_rules = bytearray(open(os.path.join(demo_dir, "levels-rules3.dem"), "rb").read())
newer_rules[10] = 4  # the rules version, after the format and the program

cases = [
    # name, program, demo path, folder, exit code, words in the line
    ("no such file", game, os.path.join(scratch, "none.dem"), play_dir, 2, "There is no demo"),
    ("not a demo", game, demo_file("text.dem", b"hello, this is not a demo at all\n" * 10), play_dir, 2,
     "is not a demo"),
    ("cut short", game, demo_file("cut.dem", good[: len(good) // 2]), play_dir, 2, "damaged or cut short"),
    ("header only", game, demo_file("header.dem", good[:40]), play_dir, 2, "damaged or cut short"),
    ("a byte changed", game, demo_file("damaged.dem", bytes(damaged)), play_dir, 2, "damaged or cut short"),
    ("another format", game, demo_file("version.dem", bytes(other_version)), play_dir, 2, "format 9"),
    ("newer rules", game, demo_file("rules.dem", bytes(newer_rules)), play_dir, 2, "rules version 4"),
    ("a game demo in the editor", editor, os.path.join(demo_dir, "levels.dem"), play_dir, 2,
     "recorded in the game"),
    ("an editor demo in the game", game, os.path.join(demo_dir, "editor.dem"), play_dir, 2,
     "recorded in the level editor"),
    ("another level file", game, demo_file("other-levels.dem", on_another_level_file(good)), play_dir, 2,
     "another level file"),
    # A copy of the game outside the build tree, which would lend it the
    # build's effect.
    ("an effect missing", game_elsewhere, os.path.join(demo_dir, "levels.dem"), play_copy(without_an_effect), 1,
     "went out of step at retrace"),
]
for name, program, demo, folder, code, words in cases:
    run = subprocess.run([program, "--timedemo", demo], cwd=folder, capture_output=True, text=True,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=120)
    lines = run.stdout.strip().splitlines()
    ok = run.returncode == code and any(words in line for line in lines)
    if code == 2:
        ok = ok and len(lines) == 1
    print(("ok     " if ok else "FAILED ") + name + ": exit " + str(run.returncode) + ", " + (lines[-1] if lines else "no output"))
    failed = failed or not ok
shutil.rmtree(scratch)
sys.exit(1 if failed else 0)
