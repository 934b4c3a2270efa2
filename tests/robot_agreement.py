#!/usr/bin/python3
"""The robot publishes what zelmar-check finds: the bundled contest and a
simulated one (logs as other loggers write them, some sent twice, the first
time cut short) are uploaded to zelmar-robot, the committee runs its check,
and the results page and every entrant's report must equal, byte for byte,
what zelmar-check writes from the latest log of every call.

usage: robot_agreement.py ZELMAR_ROBOT ZELMAR_CHECK ZELMAR_MAKE_CONTEST
                          CONTEST_FOLDER
"""
import html
import os
import re
import subprocess
import sys
import tempfile

from robot_client import Robot, log_file_name


def contest_logs(folder):
    return [open(os.path.join(folder, name), "rb").read()
            for name in sorted(os.listdir(folder))]


def cut_short(log):
    """The log with its second half of QSO lines left out."""
    lines = log.split(b"\n")
    qsos = [i for i, line in enumerate(lines) if line.startswith(b"QSO:")]
    drop = set(qsos[len(qsos) // 2:])
    return b"\n".join(l for i, l in enumerate(lines) if i not in drop)


def agree(robot_binary, check_binary, logs, work, twice):
    os.mkdir(work)
    robot = Robot(robot_binary, os.path.join(work, "data"))
    latest, reports = {}, {}
    try:
        for number, log in enumerate(logs):
            if number in twice:
                status, answer = robot.submit(cut_short(log))
                assert status == 200, answer
            status, answer = robot.submit(log, name="../%d.cbr" % number)
            assert status == 200, (number, answer)
            latest[answer["call"]] = log
            reports[answer["call"]] = answer["report"]
        summary = robot.check()
        assert summary["logs"] == len(latest), summary
        _, _, page = robot.request("/results")
        shown = {}
        for call, link in reports.items():
            status, _, body = robot.request(link)
            assert status == 200, (call, status)
            text = re.search(rb'<pre id="report-text">(.*?)</pre>', body,
                             re.S)
            assert text, (call, body[:500])
            shown[call] = html.unescape(text.group(1).decode("utf-8"))
    finally:
        assert robot.stop() == 0, robot.rest

    folder = os.path.join(work, "latest")
    os.mkdir(folder)
    for call, log in latest.items():
        with open(os.path.join(folder, log_file_name(call)), "wb") as f:
            f.write(log)
    out = os.path.join(work, "out")
    subprocess.run([check_binary, "--out", out, folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    expected = open(os.path.join(out, "results.html"), "rb").read()
    assert page == expected, "the results pages differ"
    for call, text in shown.items():
        name = log_file_name(call)[:-len(".log")] + ".txt"
        written = open(os.path.join(out, "reports", name), encoding="utf-8",
                       newline="").read()
        assert text == written, "the reports of %s differ" % call
    return len(latest)


def main(robot_binary, check_binary, make_contest, contest):
    with tempfile.TemporaryDirectory() as work:
        bundled = agree(robot_binary, check_binary, contest_logs(contest),
                        os.path.join(work, "bundled"), {0, 3})
        generated = os.path.join(work, "generated")
        subprocess.run([make_contest, "--seed", "11", "--logs", "40",
                        "--qsos", "80", "--wild-logs", generated],
                       check=True, stdout=subprocess.DEVNULL)
        simulated = agree(robot_binary, check_binary, contest_logs(generated),
                          os.path.join(work, "simulated"),
                          {1, 5, 9, 20})
    print("the robot agrees with zelmar-check on %d and %d logs"
          % (bundled, simulated))


if __name__ == "__main__":
    main(*sys.argv[1:])
