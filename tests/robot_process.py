#!/usr/bin/python3
"""zelmar-robot as a process: SIGTERM answers the upload in flight, then
stops with status 0; the token file is the owner's alone and never shown;
a data folder that another robot holds, and a database that is damaged or
of a later version, are refused at start with a clear message and status 1.

usage: robot_process.py ZELMAR_ROBOT
"""
import os
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time

from robot_client import Robot, multipart

LOG = (b"START-OF-LOG: 3.0\r\nCALLSIGN: UA3TERM\r\nCONTEST: ZELMAR TEST\r\n"
       b"QSO: 14010 CW 2026-05-02 1200 UA3TERM 599 I05 UA4AA 599 Q14 0\r\n"
       b"END-OF-LOG:\r\n")


def term_answers_the_upload_in_flight(binary, work):
    data = os.path.join(work, "term")
    robot = Robot(binary, data)
    body, kind = multipart({"log": ("t.cbr", LOG)})
    port = int(robot.base.rsplit(":", 1)[1])
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(("POST /submit HTTP/1.1\r\nHost: x\r\nAccept: "
                   "application/json\r\nContent-Type: %s\r\nContent-Length: "
                   "%d\r\n\r\n" % (kind, len(body))).encode())
        s.sendall(body[:40])
        time.sleep(0.3)
        robot.proc.terminate()
        time.sleep(0.5)
        assert robot.proc.poll() is None, "stopped with an upload in flight"
        s.sendall(body[40:])
        answer = b""
        while b"}" not in answer:
            chunk = s.recv(65536)
            if not chunk:
                break
            answer += chunk
    assert answer.startswith(b"HTTP/1.1 200"), answer[:200]
    assert b'"receipt": "ZT-000001"' in answer, answer
    assert robot.proc.wait(timeout=10) == 0
    robot.stop()
    again = Robot(binary, data)
    assert [l["call"] for l in again.latest_logs()] == ["UA3TERM"]
    return again


def token_stays_private(robot):
    path = os.path.join(robot.data, "committee-token")
    assert stat.S_IMODE(os.stat(path).st_mode) == 0o600
    assert stat.S_IMODE(os.stat(robot.data).st_mode) == 0o700
    status, _, _ = robot.committee("/committee/logs/UA3TERM")
    assert status == 200
    assert robot.stop() == 0
    requests = open(robot.data + ".requests", "rb").read()
    assert robot.token.encode() not in requests
    assert robot.token not in robot.rest
    assert b"GET /committee/logs/UA3TERM 200 " in requests, requests


def refused_at_start(binary, work):
    held = Robot(binary, os.path.join(work, "held"))
    damaged = os.path.join(work, "damaged")
    os.mkdir(damaged)
    with open(os.path.join(damaged, "robot.sqlite3"), "wb") as f:
        f.write(b"not a database" * 1000)
    later = os.path.join(work, "later")
    Robot(binary, later).stop()
    db = sqlite3.connect(os.path.join(later, "robot.sqlite3"))
    db.execute("PRAGMA user_version=7")
    db.close()
    cases = [(held.data, "another zelmar-robot is running"),
             (damaged, "not a database, or it is damaged"),
             (later, "made by a later zelmar-robot")]
    for data, reason in cases:
        run = subprocess.run([binary, "--data", data, "--port", "0"],
                             capture_output=True, timeout=30)
        assert run.returncode == 1, (data, run.returncode, run.stderr)
        assert reason.encode() in run.stderr, run.stderr
    held.stop()


def term_at_start(binary, work):
    """SIGTERM just after the robot says it listens still stops it."""
    for attempt in range(5):
        robot = Robot(binary, os.path.join(work, "quick"))
        assert robot.stop() == 0, robot.rest


def main(binary):
    with tempfile.TemporaryDirectory() as work:
        term_at_start(binary, work)
        robot = term_answers_the_upload_in_flight(binary, work)
        token_stays_private(robot)
        refused_at_start(binary, work)
    print("SIGTERM, the token and the refusals at start hold")


if __name__ == "__main__":
    main(*sys.argv[1:])
