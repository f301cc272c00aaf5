"""The game starts in its window and Escape on the title screen ends it
with the twelve lines of exit text and exit code 0."""

import sys

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]
with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r, output:\n%s%s" % (code, run.stdout, run.stderr))
    check(run.stdout.endswith("\n"), "output does not end with a line: %r" % run.stdout)
    text = run.stdout.split("\n")[:-1][-12:]
    check(len(text) == 12, "expected twelve lines, got:\n" + run.stdout)
    check(text[0] == " " * 26 + "---- SHOOTING QUIBBERY ----", "line 1: %r" % text[0])
    check(text[1] == " " * 39 + "5", "line 2: %r" % text[1])
    check(text[2] == "" and text[4] == "" and text[7] == "" and text[10] == "" and text[11] == "",
          "empty lines: %r" % text)
    check(text[3] == " " * 29 + "SHOOTING  BRAMBOBERRY", "line 4: %r" % text[3])
    check(all(text[i].strip() for i in (5, 6, 8, 9)), "credit lines: %r" % text)
    check(run.exists("BRAMBO.INI"), "no settings file written")
print("ok")
