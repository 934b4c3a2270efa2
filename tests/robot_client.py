"""What the robot's tests share: starting zelmar-robot on a free loopback
port with a data folder of its own, and talking to it as a browser or the
committee's scripts do (multipart uploads, JSON, the token).
"""
import atexit
import json
import os
import re
import subprocess
import time
import urllib.error
import urllib.request
import uuid


class Robot:
    """A zelmar-robot process on 127.0.0.1; stop() ends it."""

    def __init__(self, binary, data, *options):
        self.data = data
        self.log = open(os.path.join(os.path.dirname(data) or ".",
                                     os.path.basename(data) + ".requests"),
                        "ab")
        self.proc = subprocess.Popen(
            [binary, "--data", data, "--port", "0", *options],
            stdout=self.log, stderr=subprocess.PIPE)
        line = self.proc.stderr.readline().decode()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.proc.kill()
            raise RuntimeError("zelmar-robot did not start: " + line +
                               self.proc.stderr.read().decode())
        # A test that fails leaves no robot running behind it.
        atexit.register(self.proc.kill)
        self.base = "http://127.0.0.1:%s" % match.group(1)
        with open(os.path.join(data, "committee-token")) as f:
            self.token = f.read().strip()

    def stop(self, signal_name="TERM"):
        if self.proc.poll() is None:
            if signal_name == "KILL":
                self.proc.kill()
            else:
                self.proc.terminate()
        status = self.proc.wait(timeout=30)
        self.rest = self.proc.stderr.read().decode()
        self.log.close()
        return status

    def request(self, path, body=None, headers=None, method=None):
        """Returns (status, headers, body bytes)."""
        req = urllib.request.Request(self.base + path, data=body,
                                     headers=headers or {}, method=method)
        try:
            with urllib.request.urlopen(req, timeout=60) as r:
                return r.status, r.headers, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.headers, e.read()

    def submit(self, log, name="log.cbr", field="log", as_json=True):
        body, kind = multipart({field: (name, log)})
        headers = {"Content-Type": kind}
        if as_json:
            headers["Accept"] = "application/json"
        status, _, answer = self.request("/submit", body, headers)
        return status, (json.loads(answer) if as_json else answer.decode())

    def committee(self, path, method="GET"):
        return self.request(path, b"" if method == "POST" else None,
                            {"Authorization": "Bearer " + self.token},
                            method)

    def check(self):
        status, _, body = self.committee("/committee/check", "POST")
        assert status == 200, (status, body)
        return json.loads(body)

    def latest_logs(self):
        status, _, body = self.request("/logs.json")
        assert status == 200, status
        return json.loads(body)


def multipart(fields):
    """fields: name -> bytes, or (file name, bytes). Returns (body, type)."""
    boundary = uuid.uuid4().hex
    parts = []
    for name, value in fields.items():
        disposition = 'form-data; name="%s"' % name
        if isinstance(value, tuple):
            disposition += '; filename="%s"' % value[0]
            value = value[1]
        parts.append(b"--" + boundary.encode() + b"\r\n" +
                     b"Content-Disposition: " + disposition.encode() +
                     b"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                     value + b"\r\n")
    body = b"".join(parts) + b"--" + boundary.encode() + b"--\r\n"
    return body, "multipart/form-data; boundary=" + boundary


def log_file_name(call):
    """The name the robot gives a call's log in the results."""
    return re.sub(r"[^A-Za-z0-9_-]", "_", call) + ".log"


def wait_until(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False
