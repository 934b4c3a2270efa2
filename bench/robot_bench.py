#!/usr/bin/env python3
"""zelmar-robot against a plain Python robot (python_robot.py) doing the
same work on loopback: 32 clients upload 1,000 logs of 300 QSO lines with
distinct calls, each upload answered with a synced receipt. Prints, per
robot, receipts per second, the p50 and p99 latency, the failed uploads and
the peak resident memory; then zelmar-robot's peak after three times as
many logs again (memory bounded by the workers, not by the logs stored);
and whether the targets hold: at least 3x the Python robot's receipts per
second, p99 at most 100 ms, no upload failed.

    robot_bench.py ZELMAR_ROBOT WORK_DIR [--smoke]
"""
import http.client
import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import time

CLIENTS = 32
HERE = os.path.dirname(os.path.abspath(__file__))
CODES = ["C14", "Q14", "P15", "I04", "G05", "B18", "J02", "N02", "A01"]
BOUNDARY = "zelmarbenchboundary"


def make_log(call, rng, lines):
    text = ["START-OF-LOG: 3.0", "CALLSIGN: " + call, "CONTEST: ZELMAR TEST",
            "CATEGORY-OPERATOR: SINGLE-OP", "CLAIMED-SCORE: 1000"]
    for i in range(lines):
        text.append("QSO: %d CW 2026-05-02 %02d%02d %s 599 I05 UA%dB%s%s 599 "
                    "%s 0" % (rng.choice([3510, 7010, 14010, 21010, 28010]),
                              12 + i // 60 % 12, i % 60, call,
                              rng.randrange(10), chr(65 + rng.randrange(26)),
                              chr(65 + rng.randrange(26)), rng.choice(CODES)))
    return ("\r\n".join(text) + "\r\nEND-OF-LOG:\r\n").encode()


def form(log):
    return (("--%s\r\nContent-Disposition: form-data; name=\"log\"; "
             "filename=\"log.cbr\"\r\nContent-Type: application/octet-stream"
             "\r\n\r\n" % BOUNDARY).encode() + log +
            ("\r\n--%s--\r\n" % BOUNDARY).encode())


def client(args):
    """Uploads `bodies` one after the other on one kept-alive connection;
    returns (start, end, ok) per upload."""
    port, bodies, start_at = args
    while time.time() < start_at:
        time.sleep(0.001)
    results = []
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    for body in bodies:
        began = time.perf_counter()
        ok = False
        try:
            connection.request("POST", "/submit", body, {
                "Content-Type": "multipart/form-data; boundary=" + BOUNDARY,
                "Accept": "application/json"})
            answer = connection.getresponse()
            ok = answer.status == 200 and b'"receipt"' in answer.read()
        except (OSError, http.client.HTTPException):
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port,
                                                    timeout=60)
        results.append((began, time.perf_counter(), ok))
    connection.close()
    return results


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1))


def start(command):
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    line = proc.stderr.readline().decode()
    port = re.search(r"127\.0\.0\.1:(\d+)/", line)
    if not port:
        proc.kill()
        sys.exit("did not start: %s %s" % (command, line))
    return proc, int(port.group(1))


def upload_all(pool, port, bodies):
    shares = [bodies[i::CLIENTS] for i in range(CLIENTS)]
    start_at = time.time() + 0.5
    done = pool.map(client, [(port, share, start_at) for share in shares])
    results = [r for share in done for r in share]
    first = min(r[0] for r in results)
    last = max(r[1] for r in results)
    latencies = sorted(r[1] - r[0] for r in results)
    return {"rate": len(results) / (last - first),
            "p50": latencies[len(latencies) // 2] * 1000,
            "p99": latencies[min(len(latencies) - 1,
                                 int(len(latencies) * 0.99))] * 1000,
            "failed": sum(1 for r in results if not r[2])}


def logs(count, first, rng, lines):
    return [form(make_log("B%dX%d" % (first + i, i % 10), rng, lines))
            for i in range(count)]


def run(name, command, bodies, pool, more=None):
    proc, port = start(command)
    try:
        figures = upload_all(pool, port, bodies)
        figures["memory"] = peak_memory_kib(proc.pid) / 1024
        if more:
            upload_all(pool, port, more)
            figures["memory_after_more"] = peak_memory_kib(proc.pid) / 1024
    finally:
        proc.terminate()
        proc.wait(timeout=60)
    print("%-14s %8.0f receipts/s  p50 %6.1f ms  p99 %6.1f ms  failed %d  "
          "peak %6.1f MiB" % (name, figures["rate"], figures["p50"],
                              figures["p99"], figures["failed"],
                              figures["memory"]))
    return figures


def main(robot, work, smoke=None):
    count, lines = (100, 50) if smoke else (1000, 300)
    rng = random.Random(2026)
    bodies = logs(count, 0, rng, lines)
    more = logs(3 * count, count, rng, lines)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with multiprocessing.Pool(CLIENTS) as pool:
        ours = run("zelmar-robot", [robot, "--data", os.path.join(work, "z"),
                                    "--port", "0"], bodies, pool, more)
        plain = run("python robot", [sys.executable,
                                     os.path.join(HERE, "python_robot.py"),
                                     os.path.join(work, "p"), "0"],
                    bodies, pool)
    ratio = ours["rate"] / plain["rate"]
    print("%d logs of %d QSO lines, %d clients; zelmar-robot %.1fx the "
          "python robot; its peak after %d more logs: %.1f MiB"
          % (count, lines, CLIENTS, ratio, len(more),
             ours["memory_after_more"]))
    held = (ratio >= 3 and ours["p99"] <= 100 and ours["failed"] == 0)
    print("targets (3x, p99 <= 100 ms, no failures): " +
          ("met" if held else "NOT met"))
    return 0 if held or smoke else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
