"""The hall-of-fame server as its users meet it, on one database backend:
    server_test.py sqlite|postgresql <server> <game> <play dir> <demo dir> [server option]...

- the whole path: the checked-in demos submitted (one with the game's own
  --submit), verified, and the board's scores compared with what the game's
  --verify --json says of each demo, each on the board of the installed set
  it was played on and on no other (the demos on the first release's levels,
  which replay on the retired level file FIRST, on the shipped set's board
  of that level file); a damaged demo and the
  editor's demos rejected and kept off the board;
- a database of the server before level sets keeps its scores on the
  shipped set's board;
- bad requests refused with their status and nothing stored; the rate
  limit; --remove;
- a server killed with kill -9 in the middle of a verification: on SQLite
  the restarted server, on PostgreSQL a second server sharing the queue,
  finishes the job, and no run is decided twice.

PostgreSQL is a cluster of our own made with initdb in a scratch folder and
reached only through its Unix socket there (as root, the cluster runs as
an ordinary user). Everything is on this machine, and every wait is bounded."""
import glob
import http.client
import json
import os
import pwd
import re
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

backend = sys.argv[1]
server_bin, game, play_dir, demo_dir = map(os.path.abspath, sys.argv[2:6])
SERVER_OPTIONS = sys.argv[6:]  # for every server started
GAME_DEMOS = sorted(glob.glob(os.path.join(demo_dir, "levels*.dem")) + glob.glob(os.path.join(demo_dir, "gadgets*.dem")) +
                    glob.glob(os.path.join(demo_dir, "past80*.dem")))
EDITOR_DEMOS = sorted(glob.glob(os.path.join(demo_dir, "editor*.dem")))
PG_USER = "bramboberry-ci"  # the ordinary user the cluster runs as when we are root
scratch = tempfile.mkdtemp(prefix="server-test-")
os.chmod(scratch, 0o755)
failures = []
servers = []


def check(ok, what):
    print(("ok     " if ok else "FAILED ") + what)
    if not ok:
        failures.append(what)
    return ok


def as_pg_user(command):
    if os.getuid() != 0:
        return command
    return ["runuser", "-u", PG_USER, "--"] + command


class Postgres:
    """A cluster of our own, reached only through its socket in the scratch folder."""

    def __init__(self):
        binaries = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
        if not binaries:
            sys.exit("server_test.py: PostgreSQL's initdb is not installed (Debian package postgresql)")
        self.bin = os.path.dirname(binaries[-1])
        self.dir = os.path.join(scratch, "pg")
        os.mkdir(self.dir, 0o700)
        if os.getuid() == 0:
            if subprocess.run(["id", PG_USER], capture_output=True).returncode != 0:
                subprocess.run(["useradd", "--system", "--no-create-home", PG_USER], check=True)
            user = pwd.getpwnam(PG_USER)
            os.chown(self.dir, user.pw_uid, user.pw_gid)
        data = os.path.join(self.dir, "data")
        subprocess.run(as_pg_user([self.bin + "/initdb", "-D", data, "-U", "bramboberry", "--auth=trust",
                                   "-E", "UTF8", "--no-sync"]), check=True, capture_output=True, timeout=120)
        subprocess.run(as_pg_user([self.bin + "/pg_ctl", "-D", data, "-w", "-t", "60", "-l", self.dir + "/log",
                                   "-o", f"-k {self.dir} -c listen_addresses='' -c fsync=off", "start"]),
                       check=True, capture_output=True, timeout=90)
        self.data = data

    def url(self, db):
        return f"postgresql://bramboberry@/{db}?host={self.dir}"

    def create(self, db):
        self.sql(self.url("postgres"), f"CREATE DATABASE {db}")
        return self.url(db)

    def sql(self, url, statement):
        run = subprocess.run(["psql", "-X", "-A", "-t", "-q", "-v", "ON_ERROR_STOP=1", "-d", url, "-c", statement],
                             capture_output=True, text=True, timeout=30)
        if run.returncode != 0:
            raise RuntimeError(run.stderr)
        return [line.split("|") for line in run.stdout.splitlines() if line]

    def stop(self):
        subprocess.run(as_pg_user([self.bin + "/pg_ctl", "-D", self.data, "-m", "immediate", "stop"]),
                       capture_output=True, timeout=60)


pg = Postgres() if backend == "postgresql" else None


def new_database(name):
    if pg:
        return pg.create(name)
    return os.path.join(scratch, name + ".db")


def query(db, statement):
    if pg:
        return pg.sql(db, statement)
    with sqlite3.connect(db, timeout=10) as connection:
        return [[str(v) if v is not None else "" for v in row] for row in connection.execute(statement)]


def count_runs(db):
    return int(query(db, "SELECT count(*) FROM runs")[0][0])


class Server:
    def __init__(self, name, db, *extra):
        self.dir = os.path.join(scratch, name)
        self.log = os.path.join(scratch, name + ".log")
        self.db = db
        args = [server_bin, "--listen", "127.0.0.1:0", "--dir", self.dir, "--db", db, "--game-data", play_dir,
                "--verifier", game, "--rate-limit", "0", "--workers", "4"] + SERVER_OPTIONS + list(extra)
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        servers.append(self)
        deadline = time.time() + 30
        self.port = None
        while self.port is None and time.time() < deadline and self.process.poll() is None:
            found = re.search(r"listening on http://127\.0\.0\.1:(\d+)", open(self.log).read())
            self.port = int(found.group(1)) if found else None
            time.sleep(0.05)
        if self.port is None:
            raise RuntimeError(f"{name} did not start: " + open(self.log).read())

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request(method, path, body=body, headers=headers or {})
        answer = connection.getresponse()
        data = answer.read()
        connection.close()
        return answer.status, dict(answer.getheaders()), data

    def submit(self, demo_bytes):
        status, _, body = self.request("POST", "/api/runs", demo_bytes, {"Content-Type": "application/octet-stream"})
        return status, json.loads(body)

    def run(self, run_id):
        status, _, body = self.request("GET", f"/api/runs/{run_id}")
        return json.loads(body) if status == 200 else None

    def wait(self, ids, seconds=120):
        deadline = time.time() + seconds
        pending = set(ids)
        while pending and time.time() < deadline:
            pending = {i for i in pending if self.run(i)["status"] not in ("verified", "rejected")}
            time.sleep(0.1)
        return not pending

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def level_file_digest(path):
    """The digest the game keeps of a level file (FNV-1a of its length and bytes)."""
    data = read(path)
    value = 0xCBF29CE484222325
    for b in struct.pack("<Q", len(data)) + data:
        value = ((value ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % value


def installed_sets(data):
    """The level sets of a game data folder: digest -> set name."""
    sets = {level_file_digest(os.path.join(data, "BRAMBO.DAT")): "BRAMBO"}
    for path in sorted(glob.glob(os.path.join(data, "levels", "*.DAT"))):
        sets.setdefault(level_file_digest(path), os.path.basename(path)[:-4])
    return sets


def retired_files(data):
    """The retired level files of a game data folder: digest -> name."""
    return {level_file_digest(path): os.path.basename(path)[:-4]
            for path in sorted(glob.glob(os.path.join(data, "levels", "retired", "*.DAT")))}


def verify_locally(demo):
    run = subprocess.run([game, "--data-dir", play_dir, "--verify", "--json", demo], capture_output=True, text=True,
                         timeout=120)
    return json.loads(run.stdout)


def whole_path():
    db = new_database("path")
    server = Server("path", db)
    ids = {}
    for demo in GAME_DEMOS[1:] + EDITOR_DEMOS:
        status, answer = server.submit(read(demo))
        check(status == 202 and answer.get("status") == "queued", f"{os.path.basename(demo)} accepted: {status}")
        ids[demo] = answer["id"]
    damaged = bytearray(read(GAME_DEMOS[0]))
    damaged[len(damaged) // 2] ^= 0x55
    _, answer = server.submit(bytes(damaged))
    damaged_id = answer["id"]
    # The game's own client, which waits for the verdict and prints it.
    client = subprocess.run([game, "--submit", GAME_DEMOS[0], "--server", f"http://127.0.0.1:{server.port}/"],
                            capture_output=True, text=True, timeout=180)
    lines = client.stdout.splitlines()
    page = re.fullmatch(rf"http://127\.0\.0\.1:{server.port}/runs/(\d+)", lines[0]) if lines else None
    check(client.returncode == 0 and page is not None and lines[1:2] == ["verified"],
          f"bramboberry --submit prints the run's page and its verdict: {client.returncode} {client.stdout!r}")
    if page:
        ids[GAME_DEMOS[0]] = int(page.group(1))
    check(server.wait(list(ids.values()) + [damaged_id]), "every run is decided")

    sets, retired = installed_sets(play_dir), retired_files(play_dir)
    check("FIRST" in retired.values() and "FIRST" not in sets.values(),
          f"the play directory holds the demos' level files, FIRST retired: {sets} {retired}")
    # Every set's board of its own level file and of each retired one.
    keys = [(name, digest) for digest, name in sets.items()] + [(name, digest) for name in sets.values() for digest in retired]
    boards, played_on = {}, set()
    for demo, run_id in sorted(ids.items()):
        name = os.path.basename(demo)
        expected = verify_locally(demo)
        run = server.run(run_id)
        if demo in EDITOR_DEMOS:
            check(run["status"] == "rejected" and "level editor" in run["reason"], f"{name} rejected: {run['reason']}")
            continue
        if not check(run["status"] == "verified" and expected["verified"], f"{name} verified: {run['reason']}"):
            continue
        rules, levels = expected["rules"], expected["levels"]
        board_set = expected["set"] if levels in retired else sets.get(levels)
        played_on.add(retired.get(levels, board_set))
        for other, digest in keys:
            if (other, digest, rules) not in boards:
                _, _, body = server.request("GET", f"/api/board?set={other}&levels={digest}&rules={rules}")
                boards[other, digest, rules] = json.loads(body).get("scores", [])
            on_board = sorted((s["name"], s["score"], s["level"]) for s in boards[other, digest, rules]
                              if s["run"] == run_id)
            wanted = (sorted((p["name"], p["score"], p["level"]) for p in expected["players"])
                      if (other, digest) == (board_set, levels) else [])
            check(on_board == wanted, f"{name}: the board of {other} on {digest} has the scores --verify gives it: {on_board}")
        _, _, demo_bytes = server.request("GET", f"/runs/{run_id}.dem")
        check(demo_bytes == read(demo), f"{name}: /runs/{run_id}.dem is the demo as sent")
        status, _, html = server.request("GET", f"/runs/{run_id}")
        board_page = "/" if board_set == "BRAMBO" else f"/?set={board_set}"
        check(status == 200 and all(p["name"].encode() in html for p in expected["players"]) and
              f'href="{board_page}"'.encode() in html, f"{name}: its page names its players and links its board")
    check(played_on == {"BRAMBO", "FIRST"}, f"the demos were played on the shipped set and on FIRST: {played_on}")
    for (board_set, _, rules), board in boards.items():
        scores = [s["score"] for s in board]
        check(scores == sorted(scores, reverse=True) and [s["place"] for s in board] == list(range(1, len(board) + 1)),
              f"the board of {board_set}, rules {rules} is best first, {len(board)} places")
    damaged_run = server.run(damaged_id)
    check(damaged_run["status"] == "rejected" and damaged_run["reason"] != "",
          f"a damaged demo is rejected: {damaged_run['reason']}")
    on_board = int(query(db, f"SELECT count(*) FROM scores WHERE run_id = {damaged_id}")[0][0])
    check(on_board == 0, "and has no place on the board")
    status, _, html = server.request("GET", "/")
    check(status == 200 and b"<table>" in html and b"the board</h1>" in html, "the board's page lists the scores")
    first = next(digest for digest, name in retired.items() if name == "FIRST")
    status, _, html = server.request("GET", f"/?levels={first}")
    check(status == 200 and b"<table>" in html and b"the board</h1>" in html and b"FIRST" not in html,
          "the first release's games have the shipped set's board of their level file, which names no FIRST")
    status, _, _ = server.request("GET", "/?set=FIRST")
    check(status == 400, f"a retired level file has no board of its own: {status}")
    check(not os.listdir(os.path.join(server.dir, "replays")), "the replays' scratch folders are all removed")
    return server


def bad_requests(server):
    before = count_runs(server.db)
    demo = read(GAME_DEMOS[0])
    octets = {"Content-Type": "application/octet-stream"}
    cases = [
        ("POST", "/api/runs", b"", octets, 400),
        ("POST", "/api/runs", b"MZ\x90\x00 not a demo at all", octets, 400),
        ("POST", "/api/runs", b"BRAMDEMO" + b"\0" * (1 << 20), octets, 413),
        ("POST", "/api/runs/1", demo, octets, 405),
        ("PUT", "/api/runs", demo, octets, 405),
        ("DELETE", "/api/runs/1", None, {}, 405),
        ("GET", "/api/runs", None, {}, 405),
        ("GET", "/api/runs/abc", None, {}, 400),
        ("GET", "/api/runs/0", None, {}, 400),
        ("GET", "/api/runs/1%20OR%201=1", None, {}, 400),
        ("GET", "/api/runs/1;DROP%20TABLE%20runs", None, {}, 400),
        ("GET", "/api/runs/99999999", None, {}, 404),
        ("GET", "/api/board?levels=zz", None, {}, 400),
        ("GET", "/api/board?levels=%3Cscript%3E", None, {}, 400),
        ("GET", "/api/board?rules=abc", None, {}, 400),
        ("GET", "/api/board?rules=0", None, {}, 400),
        ("GET", "/api/board?set=NOSUCHSET", None, {}, 400),
        ("GET", "/api/board?set=..%2FBRAMBO", None, {}, 400),
        ("GET", "/?set=%3Cscript%3E", None, {}, 400),
        ("GET", "/runs/abc", None, {}, 400),
        ("GET", "/runs/99999999", None, {}, 404),
        ("GET", "/runs/99999999.dem", None, {}, 404),
        ("GET", "/runs/..%2F..%2Fetc%2Fpasswd.dem", None, {}, 404),
        ("GET", "/../../../etc/passwd", None, {}, 404),
        ("GET", "/nothing/here", None, {}, 404),
    ]
    for method, path, body, headers, expected in cases:
        status, answer_headers, answer = server.request(method, path, body, headers)
        api = path.startswith("/api/")
        kind = answer_headers.get("Content-Type", "")
        readable = kind.startswith("application/json") and "error" in json.loads(answer) if api else \
            kind.startswith("text/html")
        check(status == expected and readable, f"{method} {path[:40]} -> {status} ({expected}), {kind}")
    with socket.create_connection(("127.0.0.1", server.port), timeout=10) as raw:
        raw.sendall(b"\x16\x03\x01 not HTTP at all\r\n\r\n")
        check(raw.recv(100).startswith(b"HTTP/1.1 400"), "a request that is not HTTP -> 400")
    check(count_runs(server.db) == before, "none of them stored anything")

    limited = Server("limited", new_database("limited"), "--rate-limit", "2")
    answers = [limited.request("POST", "/api/runs", demo, octets) for _ in range(3)]
    check([a[0] for a in answers] == [202, 202, 429] and "Retry-After" in answers[2][1],
          f"the third submission in a minute over a limit of 2 -> 429 with Retry-After: {[a[0] for a in answers]}")
    check(count_runs(limited.db) == 2, "the refused one is not stored")
    limited.stop()


def other_levels():
    """A server whose sets are not the ones the demos were played on: its
    shipped level file has a byte changed, and it lacks the retired FIRST."""
    data = os.path.join(scratch, "other-data")
    shutil.copytree(play_dir, data)
    with open(os.path.join(data, "BRAMBO.DAT"), "r+b") as f:
        f.seek(100)
        byte = f.read(1)
        f.seek(100)
        f.write(bytes([byte[0] ^ 1]))
    retired = retired_files(play_dir)
    first = next(d for d in GAME_DEMOS if retired.get(verify_locally(d)["levels"]) == "FIRST")
    os.remove(os.path.join(data, "levels", "retired", "FIRST.DAT"))
    server = Server("other-levels", new_database("other"), "--game-data", data)
    for demo in (GAME_DEMOS[0], first):
        _, answer = server.submit(read(demo))
        server.wait([answer["id"]])
        run = server.run(answer["id"])
        check(run["status"] == "rejected" and "another level file" in run["reason"],
              f"{os.path.basename(demo)}, on a level file the server has no set of, is rejected: {run['reason']}")
    server.stop()


# The schema of the server before level sets, with one verified run.
SCHEMA_1 = {
    "sqlite": """CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL DEFAULT 'queued',
        demo BLOB NOT NULL, address TEXT NOT NULL, submitted_ms INTEGER NOT NULL, claimed_by TEXT, claimed_ms INTEGER,
        attempts INTEGER NOT NULL DEFAULT 0, finished_ms INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '',
        report TEXT NOT NULL DEFAULT '');
      CREATE INDEX runs_queue ON runs (status, id);""",
    "postgresql": """CREATE TABLE runs (id BIGSERIAL PRIMARY KEY, status TEXT NOT NULL DEFAULT 'queued',
        demo BYTEA NOT NULL, address TEXT NOT NULL, submitted_ms BIGINT NOT NULL, claimed_by TEXT, claimed_ms BIGINT,
        attempts INTEGER NOT NULL DEFAULT 0, finished_ms BIGINT NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '',
        report TEXT NOT NULL DEFAULT '');
      CREATE INDEX runs_queue ON runs (id) WHERE status IN ('queued', 'verifying');""",
}[backend] + """
      CREATE TABLE scores (run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE, player INTEGER NOT NULL,
        name TEXT NOT NULL, points BIGINT NOT NULL, level INTEGER NOT NULL, levels TEXT NOT NULL,
        rules INTEGER NOT NULL, date_ms BIGINT NOT NULL, PRIMARY KEY (run_id, player));
      CREATE INDEX scores_board ON scores (levels, rules, points DESC);
      CREATE TABLE schema_version (version INTEGER NOT NULL);
      INSERT INTO schema_version VALUES (1);
      INSERT INTO runs (status, demo, address, submitted_ms, finished_ms) VALUES ('verified', 'BRAMDEMO', 'a', 1, 2);
      INSERT INTO scores VALUES (1, 1, 'OLDTIMER', 4321, 5, '%s', 2, 2);"""


def database_before_sets():
    db = new_database("before_sets")
    levels = level_file_digest(os.path.join(play_dir, "BRAMBO.DAT"))
    if pg:
        pg.sql(db, SCHEMA_1 % levels)
    else:
        with sqlite3.connect(db) as connection:
            connection.executescript(SCHEMA_1 % levels)
    server = Server("before-sets", db)
    _, _, body = server.request("GET", "/api/board?rules=2")
    scores = [(s["name"], s["score"], s["run"]) for s in json.loads(body)["scores"]]
    check(scores == [("OLDTIMER", 4321, 1)], f"a database from before sets keeps its scores on the shipped board: {scores}")
    _, _, body = server.request("GET", "/api/board?set=ENCORE&rules=2")
    check(json.loads(body)["scores"] == [], "and on no other")
    check(query(db, "SELECT level_set, count(*) FROM scores GROUP BY level_set") == [["BRAMBO", "1"]],
          "its rows are the shipped set's")
    server.stop()


def remove(server):
    run_id = int(query(server.db, "SELECT min(run_id) FROM scores")[0][0])
    removed = subprocess.run([server_bin, "--db", server.db, "--remove", str(run_id)], capture_output=True, text=True,
                             timeout=60)
    check(removed.returncode == 0, f"--remove {run_id}: {removed.stdout.strip()} {removed.stderr.strip()}")
    check(server.run(run_id) is None and query(server.db, f"SELECT count(*) FROM scores WHERE run_id = {run_id}") == [["0"]],
          "the run and its scores are gone")
    again = subprocess.run([server_bin, "--db", server.db, "--remove", str(run_id)], capture_output=True, text=True,
                           timeout=60)
    check(again.returncode == 1 and "no run" in again.stderr, "removing it again says there is no such run")
    if not pg:
        second = subprocess.run([server_bin, "--listen", "127.0.0.1:0", "--dir", os.path.join(scratch, "second"),
                                 "--db", server.db, "--game-data", play_dir, "--verifier", game] + SERVER_OPTIONS,
                                capture_output=True, text=True, timeout=60)
        check(second.returncode == 1 and "another server" in second.stderr,
              "a second server on the same SQLite file is refused")


def slow_verifier():
    """The game's --verify, started after a pause, so a kill finds it busy."""
    path = os.path.join(scratch, "slow-verifier")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nsleep 2\nexec {game} \"$@\"\n")
    os.chmod(path, 0o755)
    return path


def claims_of(db, server):
    pid = server.process.pid
    return [int(r[0]) for r in query(db, f"SELECT id FROM runs WHERE status = 'verifying' AND claimed_by LIKE '%:{pid}/%'")]


def wait_for_claim(db, server, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        held = claims_of(db, server)
        if held:
            return held
        time.sleep(0.05)
    return []


def killed_mid_verification():
    db = new_database("killed")
    slow = slow_verifier()
    timing = ["--verify-timeout", "10", "--verifier", slow, "--workers", "2"]
    first = Server("first", db, *timing)
    second = Server("second", db, *timing) if pg else None
    ids = [first.submit(read(demo))[1]["id"] for demo in GAME_DEMOS]
    held = wait_for_claim(db, first)
    check(bool(held), f"the first server is verifying runs {held}")
    if second:
        check(bool(wait_for_claim(db, second)), "and the second server takes runs of the same queue")
    first.process.kill()
    first.process.wait()
    finisher = second or Server("restarted", db, *timing)
    check(finisher.wait(ids, seconds=150), "after kill -9 every run is decided all the same")
    for run_id in held:
        run = finisher.run(run_id)
        check(run["status"] == "verified" and run["attempts"] == 2,
              f"run {run_id}, held by the killed server, was taken over: {run['status']}, {run['attempts']} claims")
    decided = query(db, "SELECT status, count(*) FROM runs GROUP BY status")
    check(decided == [["verified", str(len(ids))]], f"all {len(ids)} runs verified, none lost: {decided}")
    twice = query(db, "SELECT run_id, player FROM scores GROUP BY run_id, player HAVING count(*) > 1")
    expected = sum(len(verify_locally(d)["players"]) for d in GAME_DEMOS)
    on_board = int(query(db, "SELECT count(*) FROM scores")[0][0])
    check(not twice and on_board == expected, f"no run is on the board twice ({on_board} scores of {expected})")
    finisher.stop()


try:
    path_server = whole_path()
    bad_requests(path_server)
    other_levels()
    database_before_sets()
    remove(path_server)
    path_server.stop()
    killed_mid_verification()
finally:
    for s in servers:
        if s.process.poll() is None:
            s.process.kill()
            s.process.wait()
    if pg:
        pg.stop()
    if failures:
        for s in servers:
            print(f"--- {s.log}:\n" + open(s.log).read()[-3000:])
    shutil.rmtree(scratch, ignore_errors=True)

print(f"{backend}: {len(failures)} failed")
sys.exit(1 if failures else 0)
