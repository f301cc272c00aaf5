"""A whole run of the game with real keys and mouse: no BRAMBO.INI and no
BRAMBO.HI at the start, two players set on the options screen (with the
cheat keys on), a game played until both are out, a name typed into the
hall of fame, Escape on the title screen; then the two files and the exit
text are checked, and the game's demo kept in demos/ replays to the score
the hall of fame shows."""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Run, check, hall_of_fame, SCREEN_W, SCREEN_H  # noqa: E402

program, play_dir = sys.argv[1], sys.argv[2]
shots = os.environ.get("E2E_SHOTS")  # a folder to keep the screenshots in, if wanted

# The 960 x 720 window sits at the centre of the screen and shows the
# 320 x 200 picture at 3 x 3.6 screen pixels a picture pixel.
LEFT, TOP = (SCREEN_W - 960) // 2, (SCREEN_H - 720) // 2


class Picture:
    """One screenshot, read as the 320 x 200 picture."""

    def __init__(self, run, name):
        path = run.path(name + ".png")
        run.screenshot(path)
        if shots:
            os.makedirs(shots, exist_ok=True)
            subprocess.run(["cp", path, shots])
        self.rgb = subprocess.run(["convert", path, "rgb:-"], capture_output=True, check=True).stdout

    def at(self, x, y):
        sx, sy = LEFT + int(3 * x + 1), TOP + int(3.6 * y + 1)
        i = 3 * (sy * SCREEN_W + sx)
        return tuple(self.rgb[i:i + 3])

    def lit(self, x0, y0, x1, y1, test=lambda c: sum(c) > 60):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.at(x, y)))


def yellow(c):
    r, g, b = c
    return r > 150 and g > 150 and b < r - 20


def sides_black(p):
    return p.lit(2, 60, 44, 190) == 0


def is_name_prompt(p):  # "ENTER YOUR" from x 21 at y 30, nothing beside it
    return sides_black(p) and p.lit(21, 30, 46, 45, yellow) > 10


def is_hall_of_fame(p):  # "HALL OF" from x 65 at y 0
    return sides_black(p) and p.lit(65, 0, 90, 15, yellow) > 10


def in_play(p):  # the status panel at full brightness
    return max(max(p.at(x, y)) for y in range(5, 195, 10) for x in range(5, 50, 5)) > 200


# Any key cuts the game's pauses short; this one means nothing to play and
# to the name prompt.
SKIP = "1"


def wait_until(run, test, name, timeout):
    """Looks until the picture passes the test, skipping pauses."""
    end = time.time() + timeout
    while time.time() < end:
        run.key(SKIP)
        if test(Picture(run, name)):
            return True
    return False


def hold(run, key):
    """A key held for a few frames: the play keys are read as held flags."""
    run._xdotool("keydown", key)
    run.sleep(0.08)
    run._xdotool("keyup", key)
    run.sleep(0.05)


files = [n for n in os.listdir(play_dir) if n.upper() not in ("BRAMBO.INI", "BRAMBO.HI")]
with Run(program, play_dir, files=files) as run:
    run.wait_for_window()
    run.sleep(1.0)
    check(run.exists("BRAMBO.INI") and run.exists("BRAMBO.HI"), "the data files were not created")
    Picture(run, "title")

    # Options: the master code (so F2 gives a laser), two players, close.
    run.type("o")
    run.sleep(0.3)
    run.type("l")
    run.sleep(0.3)
    run.type("PLANKWOBBLE")
    run.key("Return")
    run.sleep(0.3)
    run.type("p")
    run.sleep(0.3)
    options = Picture(run, "options")
    check(options.lit(245, 54, 272, 77) > 50, "no cheat picture on the options screen")
    run.key("x")
    run.sleep(0.5)
    ini = run.read_file("BRAMBO.INI").decode()
    check(ini.startswith("LEVEL=1\r\nSPEED=1\r\nPLAYERS=2\r\nSOUND=YES\r\n"), "settings after options: %r" % ini)

    # Play, with the right button held (play runs at twice the speed).
    # Player 1 first runs through eleven levels with the nuclear bomb,
    # collecting a stretcher and a laser on each (10 points apiece: 220, and
    # the hall of fame's last place has 200); then every turn fires a laser
    # while the banana sweeps across the field, which loses the quib soon
    # enough. The pauses between are skipped.
    run.mouse_to(160, 100)
    run.type("p")
    for level in range(11):
        check(wait_until(run, in_play, "level%02d" % (level + 1), 20), "level %d did not start" % (level + 1))
        run.button(3, True)
        for gadget in ("F4", "F2", "F1"):
            hold(run, gadget)
        run.click(1)
        run.sleep(0.2)
        run.click(1)
        check(wait_until(run, lambda p: not in_play(p), "done%02d" % (level + 1), 10),
              "level %d did not end" % (level + 1))
        run.button(3, False)
    prompt_seen = hall_seen = False
    end = time.time() + 150
    sweep = 0
    while time.time() < end and not hall_seen:
        run.key(SKIP)
        hold(run, "F2")
        run.button(3, True)
        run.button(1, True)
        for _ in range(8):
            sweep += 1
            run.mouse_move(240 if sweep % 2 else -240, 0)
            run.sleep(0.12)
        run.button(1, False)
        p = Picture(run, "play%03d" % sweep)
        if is_name_prompt(p):
            run.button(3, False)  # the name is typed at the usual pace
            prompt_seen = True
            run.sleep(1.2)  # the fade-in
            run.type("winner")
            Picture(run, "name")
            run.key("Return")
            run.sleep(1.2)  # the fade-out
            for _ in range(20):
                if is_hall_of_fame(Picture(run, "hall")):
                    hall_seen = True
                    break
                run.sleep(0.2)
        elif is_hall_of_fame(p):
            hall_seen = True
    run.button(3, False)
    check(prompt_seen, "no name prompt: nobody scored more than 200")
    check(hall_seen, "no hall of fame after the game")

    run.sleep(4.0)  # the table's pause and fade, then the title screen
    Picture(run, "title_again")
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))

    lines = run.stdout.split("\n")[:-1][-12:]
    check(len(lines) == 12 and lines[0] == " " * 26 + "---- SHOOTING QUIBBERY ----"
          and lines[3] == " " * 29 + "SHOOTING  BRAMBOBERRY", "exit text:\n" + run.stdout)

    ini = run.read_file("BRAMBO.INI").decode()
    check(ini.startswith("LEVEL=1\r\nSPEED=1\r\nPLAYERS=2\r\nSOUND=YES\r\n"), "settings at exit: %r" % ini)
    names = [line for line in ini.split("\r\n") if line.startswith("NAME")]
    check("winner" in [n.split("=", 1)[1] for n in names], "the typed name is not a player's name: %r" % names)
    check(len(ini.split("\r\n")) == 13 and ini.endswith("NAME8=PLAYER 8\r\n"), "settings file: %r" % ini)

    hi = run.read_file("BRAMBO.HI")
    entries, i = hall_of_fame(hi)
    check(i == len(hi), "BRAMBO.HI has bytes after the tenth record")
    check(any(e.startswith("winner@") for e in entries), "no new entry in BRAMBO.HI: %r" % entries)
    scores = [int(e.split("@", 1)[1]) for e in entries]
    check(scores == sorted(scores, reverse=True), "table out of order: %r" % entries)

    # The game is kept in demos/, and its replay reports the score the hall
    # of fame showed; a byte changed anywhere and it is refused.
    won = int([e for e in entries if e.startswith("winner@")][0].split("@", 1)[1])
    kept = sorted(os.listdir(run.path("demos")))
    check(len(kept) == 1 and kept[0].endswith(".dem"), "kept games: %r" % kept)
    demo = os.path.join(run.path("demos"), kept[0])
    verify = subprocess.run([program, "--verify", "--json", demo], cwd=run.dir, capture_output=True, text=True,
                            timeout=120)
    report = json.loads(verify.stdout)
    check(verify.returncode == 0 and report["verified"], "the kept game does not verify: %s" % verify.stdout)
    check(won in [p["score"] for p in report["players"]] and
          {"name": "winner", "score": won} in [{"name": h["name"], "score": h["score"]} for h in report["halloffame"]],
          "the report does not show %d for winner: %s" % (won, verify.stdout))
    check(kept[0].endswith("_P1-%d.dem" % report["players"][0]["score"]), "the name does not say P1's score")
    listed = subprocess.run([program, "--list-demos"], cwd=run.dir, capture_output=True, text=True, timeout=60)
    check(listed.returncode == 0 and "winner: %d" % won in listed.stdout and "hall of fame" in listed.stdout,
          "--list-demos: " + listed.stdout)
    data = bytearray(open(demo, "rb").read())
    data[len(data) // 2] ^= 0x10
    open(demo, "wb").write(data)
    changed = subprocess.run([program, "--verify", demo], cwd=run.dir, capture_output=True, text=True, timeout=120)
    check(changed.returncode != 0, "a changed byte still verifies: " + changed.stdout)
print("ok")
