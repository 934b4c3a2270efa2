#!/usr/bin/env python3
"""The checker's benchmark: a simulated contest of 1,000 logs of 1,000 QSO
lines (10^6 lines) checked whole, against `LC_ALL=C sort -k8,8 -k2,2` over
the same QSO lines, run by turns on this machine; the peak memory against
twice the logs' size plus 64 MB; the cost of going from 10^5 lines to
10^6; one log of 10^6 identical QSO lines, whose peak memory must stay
within the same bound; and a log of 40,000 calls crafted to collide under a fixed string
hash against one of 40,000 plain calls (4,000 of each with RUNS 1, a smoke
run, as crafting 40,000 takes a minute).

    check_bench.py ZELMAR_CHECK ZELMAR_MAKE_CONTEST WORK_DIR [RUNS]
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

check, make, work = sys.argv[1:4]
make_flood = os.path.join(os.path.dirname(make), "zelmar-make-flood")
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 3


def contest(name, logs, qsos):
    folder = os.path.join(work, name)
    if not os.path.isdir(folder):
        subprocess.run([make, "--seed", "7", "--logs", str(logs), "--silent",
                        str(logs // 10), "--passers-by", str(logs // 2),
                        "--qsos", str(qsos), "--hours", "24", folder],
                       check=True)
    size = sum(os.path.getsize(os.path.join(folder, f))
               for f in os.listdir(folder))
    return folder, size


def timed(command, **kwargs):
    """Wall seconds and peak resident megabytes of one run."""
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        if "stdin" in kwargs:
            os.dup2(os.open(kwargs["stdin"], os.O_RDONLY), 0)
        os.environ.update(kwargs.get("env", {}))
        os.execvp(command[0], command)
    start = time.perf_counter()
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed")
    return seconds, usage.ru_maxrss / 1024


def check_run(folder):
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    return timed([check, "--out", out, folder])


big, big_size = contest("contest-1000x1025", 1000, 1025)
small, small_size = contest("contest-100x1025", 100, 1025)
lines_file = os.path.join(work, "qso-lines.txt")
lines = 0
with open(lines_file, "wb") as out:
    for name in sorted(os.listdir(big)):
        with open(os.path.join(big, name), "rb") as log:
            for line in log:
                if line.startswith(b"QSO:"):
                    out.write(line)
                    lines += 1
small_lines = sum(1 for name in os.listdir(small)
                  for line in open(os.path.join(small, name), "rb")
                  if line.startswith(b"QSO:"))

check_times, sort_times, small_times, peaks = [], [], [], []
for _ in range(runs):
    seconds, peak = check_run(big)
    check_times.append(seconds)
    peaks.append(peak)
    sort_times.append(timed(["sort", "-k8,8", "-k2,2", "-o",
                             os.path.join(work, "sorted.txt"), lines_file],
                            env={"LC_ALL": "C"})[0])
    small_times.append(check_run(small)[0])

check_s = statistics.median(check_times)
sort_s = statistics.median(sort_times)
small_s = statistics.median(small_times)
peak = max(peaks)
allowed = 2 * big_size / 2**20 + 64
print(f"contest: {lines:,} QSO lines in 1,000 logs, {big_size / 2**20:.1f} MiB")
print(f"zelmar-check, whole check, all files: median {check_s:.2f} s "
      f"({', '.join(f'{t:.2f}' for t in check_times)})")
print(f"sort -k8,8 -k2,2 of the QSO lines:    median {sort_s:.2f} s "
      f"({', '.join(f'{t:.2f}' for t in sort_times)})")
print(f"  check / sort: {check_s / sort_s:.2f} (at most 1)")
print(f"peak memory: {peak:.0f} MiB (at most {allowed:.0f}: twice the logs "
      f"plus 64)")
print(f"{small_lines:,} lines: median {small_s:.2f} s; 10x the lines cost "
      f"{check_s / small_s:.1f}x (at most 12)")

flood_calls = 40000 if runs > 1 else 4000
flood = os.path.join(work, f"flood-{flood_calls}")
if not os.path.isdir(flood):
    subprocess.run([make_flood, str(flood_calls), flood], check=True)
crafted_times, plain_times = [], []
for _ in range(runs):
    crafted_times.append(check_run(os.path.join(flood, "crafted"))[0])
    plain_times.append(check_run(os.path.join(flood, "plain"))[0])
crafted_s = statistics.median(crafted_times)
plain_s = statistics.median(plain_times)
print(f"{flood_calls:,} crafted calls: median {crafted_s:.3f} s, "
      f"{flood_calls:,} plain calls: median {plain_s:.3f} s")
print(f"  crafted / plain: {crafted_s / plain_s:.2f} (at most 2)")

identical = os.path.join(work, "identical.cbr")
if not os.path.exists(identical):
    with open(identical, "w") as out:
        out.write("START-OF-LOG: 3.0\nCALLSIGN: UA1A\nCONTEST: ZELMAR TEST\n")
        out.write("QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n"
                  * 1000000)
identical_size = os.path.getsize(identical)
identical_peak = max(check_run(identical)[1] for _ in range(min(runs, 3)))
print(f"10^6 identical QSO lines, {identical_size / 2**20:.1f} MiB: peak "
      f"{identical_peak:.0f} MiB (at most "
      f"{2 * identical_size / 2**20 + 64:.0f})")
