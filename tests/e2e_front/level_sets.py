"""A game on a second level set, chosen in the real window: L on the title
lists the sets (a damaged one as unusable), Enter on EASY starts the run
over on it, and a game played there until every life is lost enters
EASY's own hall of fame, while BRAMBO.HI stays byte for byte as it was.
The game kept in demos/ holds the run from the set's choice and verifies
on EASY."""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Run, check, hall_of_fame  # noqa: E402
from picture import lit, shot  # noqa: E402

program, play_dir = os.path.abspath(sys.argv[1]), sys.argv[2]


def marked_line(raw):
    """The line of the set list that the selection mark stands at (0..9), or None."""
    for line in range(10):
        if lit(raw, 56, 74 + 10 * line + 3, 59, 74 + 10 * line + 8) >= 10:
            return line
    return None


def scrambled(entries):
    """A hall-of-fame file holding 'entries'."""
    out, key = bytearray(), 17
    for entry in entries:
        out.append(key)
        for c in entry + "!":
            out.append(ord(c) ^ key)
            key = 0 if key == 254 else key + 1
    return bytes(out)


# Two levels where every berry bursts at a hit: a launch scores at once;
# EASY's hall of fame has room for any score.
level = bytearray(541)
for cell in range(180):
    level[1 + 3 * cell], level[2 + 3 * cell] = 3, 1
easy = bytes(level) * 2

with Run(program, play_dir) as run:
    os.makedirs(run.path("levels"))
    with open(run.path("levels/EASY.DAT"), "wb") as f:
        f.write(easy)
    with open(run.path("levels/EASY.HI"), "wb") as f:
        f.write(scrambled(["nobody@0"] * 10))
    with open(run.path("levels/BROKEN.DAT"), "wb") as f:
        f.write(b"\0" * 1000)
    run.wait_for_window()
    run.sleep(1.5)
    check(run.exists("BRAMBO.HI"), "BRAMBO.HI was not made at the start")
    shipped_hi = run.read_file("BRAMBO.HI")

    run.type("l")
    run.sleep(0.5)
    listing = shot(run, "sets")
    check(marked_line(listing) == 0, "the list does not start at the set in use, BRAMBO")
    check(lit(listing, 62, 94, 100, 101) > 0 and lit(listing, 226, 84, 271, 91) > 0, "no lines BROKEN and EASY")
    run.key("Down")
    run.sleep(0.3)
    check(marked_line(shot(run, "sets_down")) == 1, "Down does not move the mark")
    run.key("Return")  # BROKEN is unusable: the screen stays
    run.sleep(0.3)
    check(marked_line(shot(run, "sets_broken")) == 1, "Enter on the damaged set left the screen")
    run.key("Down")
    run.sleep(0.3)
    run.key("Return")
    run.sleep(3.0)  # the title's closing, and the run starts over on EASY
    run.type("l")
    run.sleep(0.5)
    check(marked_line(shot(run, "sets_again")) == 2, "the set in use is not EASY after the choice")
    run.key("Escape")
    run.sleep(0.5)

    # Play: each launch bursts a berry or two, and the quib is lost.
    run.mouse_to(160, 100)
    run.type("p")
    prompt = False
    end = time.time() + 90
    while time.time() < end and not prompt:
        run.key("1")  # cuts the pauses short; nothing to play
        run.mouse_to(160, 100)
        run.click(1)
        run.sleep(3.0)
        p = shot(run, "play")
        prompt = lit(p, 2, 60, 44, 190) == 0 and lit(p, 21, 30, 46, 45) > 10  # "ENTER YOUR"
    check(prompt, "no name prompt after the game on EASY")
    run.sleep(1.2)
    run.type("setter")
    run.key("Return")
    run.sleep(5.0)
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))

    check(run.read_file("BRAMBO.HI") == shipped_hi, "BRAMBO.HI changed on a game of another set")
    entries, _ = hall_of_fame(run.read_file("levels/EASY.HI"))
    check(any(e.startswith("setter@") for e in entries), "no entry in levels/EASY.HI: %r" % entries)

    # The kept game starts at the choice.
    demos = sorted(os.listdir(run.path("demos")))
    check(len(demos) == 1, "kept games: %r" % demos)
    demo = os.path.join(run.path("demos"), demos[0])
    verify = subprocess.run([program, "--verify", "--json", demo], cwd=run.dir, capture_output=True, text=True,
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=120)
    check(verify.returncode == 0, demo + " does not verify:\n" + verify.stdout + verify.stderr)
    report = json.loads(verify.stdout)
    check(report.get("set") == "EASY", "the set of the kept game: %r" % report)
print("ok")
