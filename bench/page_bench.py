#!/usr/bin/env python3
"""The score tool on a log that would make a page grow with tours times
bands: 4,000 QSOs, each on a band of its own (a band text no contest has)
and in a tour of its own. Measures the peak resident memory of the run and
the size of report.html against their targets (200 MB, 8 MB).

    page_bench.py ZELMAR_SCORE WORK_DIR
"""
import os
import sys
import time

score, work = sys.argv[1:3]
os.makedirs(work, exist_ok=True)
log = os.path.join(work, "wide.adi")


def field(name, value):
    return f"<{name}:{len(value)}>{value}"


with open(log, "w") as out:
    for i in range(4000):
        day, hour = divmod(i, 24)
        out.write(field("CALL", f"RA{i}") +
                  field("QSO_DATE", f"2026{1 + day // 28:02d}{1 + day % 28:02d}") +
                  field("TIME_ON", f"{hour:02d}00") + field("BAND", f"{i}cm") +
                  field("MODE", "CW") + field("RST_SENT", "599") +
                  field("RST_RCVD", "599") + field("STX_STRING", "B05") +
                  field("SRX_STRING", "A01") + "<EOR>\n")

out_dir = os.path.join(work, "out")
pid = os.fork()
if pid == 0:
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)
    os.execv(score, [score, log, "--call", "UA3A", "--out", out_dir])
start = time.perf_counter()
_, status, usage = os.wait4(pid, 0)
seconds = time.perf_counter() - start
if os.waitstatus_to_exitcode(status) != 0:
    sys.exit("zelmar-score failed")
page = os.path.getsize(os.path.join(out_dir, "report.html"))
print(f"4,000 QSOs, each on a band and in a tour of its own: {seconds:.2f} s, "
      f"peak {usage.ru_maxrss / 1024:.1f} MiB (at most 200), "
      f"report.html {page / 2**20:.2f} MiB (at most 8)")
