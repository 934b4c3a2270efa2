#!/usr/bin/python3
"""A receipt means the log is safe: 16 clients upload distinct logs while
the robot is killed (SIGKILL) at a random moment; started again on the same
data, it lists every log that got a receipt, byte for byte as it was sent.
Three rounds on one data folder, each killed at its own moment.

usage: robot_crash.py ZELMAR_ROBOT [SEED]
"""
import os
import random
import sys
import tempfile
import threading
import time
import urllib.parse

from robot_client import Robot

# The benchmark's logs: a header and random QSO lines of this contest.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "bench"))
from robot_bench import make_log  # noqa: E402

CLIENTS = 16
ROUNDS = 3


def upload_until_killed(robot, client, round_number, rng, receipted, lock):
    for k in range(10000):
        call = "R%dC%02dN%d" % (round_number, client, k)
        log = make_log(call, rng, 50 + rng.randrange(250))
        try:
            status, answer = robot.submit(log)
        except Exception:
            return  # the robot is gone
        if status != 200:
            raise AssertionError((call, status, answer))
        with lock:
            receipted[answer["call"]] = (answer["receipt"], log)


def crash_round(binary, data, round_number, rng, receipted):
    robot = Robot(binary, data)
    lock = threading.Lock()
    threads = [threading.Thread(
        target=upload_until_killed,
        args=(robot, c, round_number, random.Random(rng.getrandbits(64)),
              receipted, lock)) for c in range(CLIENTS)]
    for t in threads:
        t.start()
    time.sleep(rng.uniform(0.3, 2.0))
    robot.stop("KILL")
    for t in threads:
        t.join(timeout=60)
    return len(receipted)


def verify(binary, data, receipted):
    robot = Robot(binary, data)
    try:
        listed = {log["call"] for log in robot.latest_logs()}
        missing = sorted(set(receipted) - listed)
        assert not missing, "receipted but not listed: %s" % missing[:5]
        for call, (receipt, log) in receipted.items():
            status, _, body = robot.committee(
                "/committee/logs/" + urllib.parse.quote(call, safe=""))
            assert status == 200 and body == log, (call, receipt, status)
    finally:
        assert robot.stop() == 0, robot.rest


def main(binary, seed=None):
    seed = int(seed) if seed else random.randrange(1 << 30)
    rng = random.Random(seed)
    receipted = {}
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        for round_number in range(ROUNDS):
            before = len(receipted)
            crash_round(binary, data, round_number, rng, receipted)
            verify(binary, data, receipted)
            print("round %d (seed %d): killed after %d receipts; all %d "
                  "receipted logs listed and intact"
                  % (round_number + 1, seed, len(receipted) - before,
                     len(receipted)))
    assert len(receipted) > 0, "no upload got a receipt before the kill"


if __name__ == "__main__":
    main(*sys.argv[1:])
