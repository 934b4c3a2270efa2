#!/usr/bin/env python3
"""A plain robot in Python, the yardstick of zelmar-robot's benchmark: the
standard library's threading HTTP server, the email package for the
multipart form, sqlite3 in WAL mode with synchronous=FULL, and a commit per
upload before its receipt, so every receipt is synced as zelmar-robot's
are. It checks only that the upload is a log of the contest with a call.

    python_robot.py DATA_DIR PORT
"""
import http.server
import json
import os
import re
import sqlite3
import sys
import threading
from email.parser import BytesParser
from email.policy import HTTP

MAX_BODY = 4 << 20


class Store:
    def __init__(self, path):
        self.db = sqlite3.connect(path, check_same_thread=False,
                                  isolation_level=None)
        self.db.execute("PRAGMA journal_mode=WAL")
        self.db.execute("PRAGMA synchronous=FULL")
        self.db.execute("CREATE TABLE IF NOT EXISTS submissions(id INTEGER "
                        "PRIMARY KEY AUTOINCREMENT, call TEXT, received TEXT,"
                        " email TEXT, log BLOB)")
        self.lock = threading.Lock()

    def add(self, call, email, log):
        with self.lock:
            self.db.execute("BEGIN IMMEDIATE")
            cursor = self.db.execute(
                "INSERT INTO submissions(call, received, email, log) "
                "VALUES(?, datetime('now'), ?, ?)", (call, email, log))
            self.db.execute("COMMIT")
            return cursor.lastrowid


def form_fields(content_type, body):
    message = BytesParser(policy=HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return None
    fields = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        if name:
            fields[name] = part.get_payload(decode=True) or b""
    return fields


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, document):
        body = json.dumps(document).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        if self.path != "/submit" or length > MAX_BODY:
            self.close_connection = True
            return self.answer(413 if length > MAX_BODY else 404, {})
        fields = form_fields(self.headers.get("Content-Type", ""),
                             self.rfile.read(length))
        if fields is None:
            return self.answer(400, {"error": "not a form"})
        log = fields.get("log") or fields.get("text") or b""
        call = re.search(rb"^CALLSIGN:[ \t]*(\S+)", log, re.M)
        contest = re.search(rb"^CONTEST:[ \t]*ZELMAR TEST", log, re.M)
        if not call or not contest:
            return self.answer(422, {"accepted": False,
                                     "reasons": ["not a log of the contest"]})
        call = call.group(1).decode("latin-1").upper()
        email = (fields.get("email") or b"").decode("latin-1")
        receipt = self.server.store.add(call, email, log)
        self.answer(200, {"accepted": True, "receipt": "ZT-%06d" % receipt,
                          "call": call, "warnings": []})

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    # A burst of 32 clients is queued, not turned away.
    request_queue_size = 128


def main(data, port):
    os.makedirs(data, exist_ok=True)
    server = Server(("127.0.0.1", int(port)), Handler)
    server.store = Store(os.path.join(data, "robot.sqlite3"))
    print("listening on http://127.0.0.1:%d/" % server.server_address[1],
          file=sys.stderr, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main(*sys.argv[1:])
