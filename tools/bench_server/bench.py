#!/usr/bin/env python3
"""Throughput of the hall-of-fame server: RUNS submissions of one demo from
CLIENTS concurrent clients, all on this machine, then every run waited for.
Prints whether every run is accounted for (each decided once, none lost),
the runs verified per second (and per worker) and the 50th and 99th
percentile time from upload to verdict, as the server stamped them.

    bench.py <server> <game> <play dir> <demo> [--clients 20] [--runs 200]
             [--workers N] [--db URL]

Without --db the server uses a fresh SQLite file in a scratch folder; a
postgresql:// URL names an empty database to use instead. A benchmark,
not a test: it passes or fails nothing but the accounting."""
import argparse
import concurrent.futures
import datetime
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("server")
parser.add_argument("game")
parser.add_argument("play_dir")
parser.add_argument("demo")
parser.add_argument("--clients", type=int, default=20)
parser.add_argument("--runs", type=int, default=200)
parser.add_argument("--workers", type=int, default=os.cpu_count())
parser.add_argument("--db")
args = parser.parse_args()

scratch = tempfile.mkdtemp(prefix="bench-server-")
log = os.path.join(scratch, "server.log")
db = args.db or os.path.join(scratch, "runs.db")
server = subprocess.Popen([os.path.abspath(args.server), "--listen", "127.0.0.1:0", "--dir", scratch, "--db", db,
                           "--game-data", os.path.abspath(args.play_dir), "--verifier", os.path.abspath(args.game),
                           "--workers", str(args.workers), "--rate-limit", "0"],
                          stdout=subprocess.DEVNULL, stderr=open(log, "w"))
port = None
deadline = time.time() + 30
while port is None and time.time() < deadline and server.poll() is None:
    found = re.search(r"listening on http://127\.0\.0\.1:(\d+)", open(log).read())
    port = int(found.group(1)) if found else None
    time.sleep(0.05)
if port is None:
    sys.exit("the server did not start: " + open(log).read())

demo = open(args.demo, "rb").read()


def call(method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    connection.request(method, path, body=body, headers={"Content-Type": "application/octet-stream"} if body else {})
    answer = connection.getresponse()
    data = answer.read()
    connection.close()
    return answer.status, json.loads(data)


def client(count):
    ids = []
    for _ in range(count):
        status, answer = call("POST", "/api/runs", demo)
        if status == 202:
            ids.append(answer["id"])
    return ids


def stamp(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ").timestamp()


try:
    shares = [args.runs // args.clients + (1 if i < args.runs % args.clients else 0) for i in range(args.clients)]
    with concurrent.futures.ThreadPoolExecutor(args.clients) as pool:
        ids = [i for batch in pool.map(client, shares) for i in batch]
    runs = {}
    deadline = time.time() + 600
    while len(runs) < len(ids) and time.time() < deadline:
        for run_id in ids:
            if run_id not in runs:
                status, run = call("GET", f"/api/runs/{run_id}")
                if run.get("status") in ("verified", "rejected"):
                    runs[run_id] = run
        time.sleep(0.2)
    verified = [r for r in runs.values() if r["status"] == "verified"]
    players = len(verified[0]["result"]["players"]) if verified else 0
    print(f"{len(ids)} of {args.runs} submissions accepted, {len(set(ids))} distinct ids; "
          f"{len(verified)} verified, {len(runs) - len(verified)} rejected, {len(ids) - len(runs)} undecided; "
          f"every run claimed once: {all(r['attempts'] == 1 for r in runs.values())}")
    for reason in sorted({r["reason"] for r in runs.values() if r["status"] == "rejected"}):
        print("rejected:", reason)
    if verified:
        first = min(stamp(r["submitted"]) for r in verified)
        last = max(stamp(r["finished"]) for r in verified)
        waits = sorted(stamp(r["finished"]) - stamp(r["submitted"]) for r in verified)
        rate = len(verified) / (last - first)
        print(f"{args.clients} clients, {args.workers} workers ({os.cpu_count()} processors), "
              f"{players} players and {verified[0]['result']['retraces']} retraces a game: "
              f"{rate:.1f} games verified a second ({rate / args.workers:.2f} per worker); upload to verdict "
              f"p50 {waits[len(waits) // 2]:.2f} s, p99 {waits[min(len(waits) - 1, int(len(waits) * 0.99))]:.2f} s, "
              f"max {waits[-1]:.2f} s")
finally:
    server.send_signal(signal.SIGTERM)
    server.wait(timeout=120)
    shutil.rmtree(scratch, ignore_errors=True)
