#!/usr/bin/env python3
"""The options of the three manual pages are those of the programs' --help, in
the same order and with the same values; the synopsis names the DOS-style
switches too.

    man_pages.py <game> <editor> <server> <folder of the written pages>
"""
import re
import subprocess
import sys

game, editor, server, pages = sys.argv[1:5]


def help_options(program):
    out = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return [(m.group(1), m.group(2) or "") for m in re.finditer(r"^  ([-/]\S*)(?: (\S+))?\s{2,}\S", out, re.M)]


def unroff(text):
    return text.replace("\\-", "-").replace('"', "").strip()


def page_parts(path):
    lines = open(path).read().splitlines()
    options, synopsis, section = [], [], None
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = line[4:]
        elif section == "OPTIONS" and line == ".TP":
            head = lines[i + 1]
            if head.startswith(".BI "):
                name, value = unroff(head[4:]).split()
                options.append((name, value))
            else:
                options.append((unroff(head.split(None, 1)[1]), ""))
        elif section == "SYNOPSIS" and line.startswith(".RB [ "):
            synopsis.append(unroff(line[6:-2]))
    return options, synopsis


failures = []
for program, page in ((game, "bramboberry.6"), (editor, "bramboberry-editor.6"), (server, "bramboberry-server.6")):
    from_help = help_options(program)
    from_page, synopsis = page_parts(pages + "/" + page)
    if not from_help or from_help != from_page:
        failures.append("%s lists %s\n  but --help lists %s" % (page, from_page, from_help))
    switches = [name for name, _ in from_help if not name.startswith("--")]
    if synopsis != switches:
        failures.append("%s's synopsis names %s, --help's switches are %s" % (page, synopsis, switches))
print("\n".join(failures) or "the manual pages list the options of --help")
sys.exit(1 if failures else 0)
