#!/usr/bin/python3
"""Starts Linux programs for test programs that run as Windows programs under Wine.

A Windows program under Wine can start a Linux program but never sees its output, so the tests
cannot start the simulated instrument or Python's zip writer themselves. This launcher listens on
a loopback port; a test connects, sends one JSON line

    {"token": "...", "program": "/usr/bin/python3", "arguments": [...], "input": "<base64>",
     "keep_input_open": false}

and gets JSON lines back: {"out": "<base64>"} and {"err": "<base64>"} as the program writes,
then {"exit": N} (N negative for a signal) or {"error": "why it did not start"}. Arguments that
are Windows paths ("C:/users/...", "Z:\\work\\...") are turned into the Linux paths the Wine
prefix maps them to. A byte from the client, or the end of the connection, ends the program (its
input closed, then terminated) and the launcher answers with its exit: a test that dies leaves
nothing behind.

Only /usr/bin/python3 is started, and only for a client that knows the token (given in the
environment variable ZOFTP_TEST_LAUNCHER_TOKEN), so another user of the machine cannot use it.
The launcher prints "READY port=N" and serves until its standard input closes or --lifetime
seconds have passed.
"""

import argparse
import base64
import hmac
import json
import os
import re
import socket
import subprocess
import sys
import threading
import time

ALLOWED_PROGRAMS = {"/usr/bin/python3"}
DRIVE_PATH = re.compile(r"^([A-Za-z]):[\\/](.*)$", re.S)
MAX_REQUEST = 16 * 1024 * 1024


def linux_path(argument, dosdevices):
    """The Linux path of a Windows path through the prefix's drive links, else the argument."""
    match = DRIVE_PATH.match(argument)
    if not match or not dosdevices:
        return argument
    drive = os.path.join(dosdevices, match.group(1).lower() + ":")
    if not os.path.exists(drive):
        return argument
    rest = match.group(2).replace("\\", "/")
    return os.path.join(os.path.realpath(drive), rest)


class Client:
    def __init__(self, connection, token, dosdevices):
        self.connection = connection
        self.token = token
        self.dosdevices = dosdevices
        self.lock = threading.Lock()
        self.process = None

    def send(self, message):
        data = (json.dumps(message) + "\n").encode()
        with self.lock:
            try:
                self.connection.sendall(data)
            except OSError:
                pass

    def read_request(self):
        data = b""
        while b"\n" not in data:
            chunk = self.connection.recv(65536)
            if not chunk:
                return None
            data += chunk
            if len(data) > MAX_REQUEST:
                return None
        return json.loads(data.split(b"\n", 1)[0])

    def pump(self, stream, key):
        while True:
            chunk = stream.read1(65536) if hasattr(stream, "read1") else stream.read(65536)
            if not chunk:
                return
            self.send({key: base64.b64encode(chunk).decode()})

    def watch_connection(self):
        # any byte or the end of the connection: the client is done with the program
        try:
            self.connection.recv(1)
        except OSError:
            pass
        self.end_process()

    def end_process(self):
        # as a local stop does: input closed, then terminated, killed when it lingers
        process = self.process
        if process is None or process.poll() is not None:
            return
        try:
            process.stdin.close()
        except OSError:
            pass
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def serve(self):
        try:
            request = self.read_request()
        except (OSError, ValueError):
            request = None
        if not isinstance(request, dict) or not hmac.compare_digest(
            str(request.get("token", "")), self.token
        ):
            self.send({"error": "refused"})
            return
        program = request.get("program")
        if program not in ALLOWED_PROGRAMS:
            self.send({"error": "not allowed: %s" % program})
            return
        arguments = [linux_path(str(a), self.dosdevices) for a in request.get("arguments", [])]
        try:
            self.process = subprocess.Popen(
                [program] + arguments,
                stdin=subprocess.PIPE,
                stdout=subprocess.PIPE,
                stderr=subprocess.PIPE,
                start_new_session=True,
            )
        except OSError as error:
            self.send({"error": str(error)})
            return
        pumps = [
            threading.Thread(target=self.pump, args=(self.process.stdout, "out"), daemon=True),
            threading.Thread(target=self.pump, args=(self.process.stderr, "err"), daemon=True),
        ]
        for thread in pumps:
            thread.start()
        threading.Thread(target=self.watch_connection, daemon=True).start()
        try:
            self.process.stdin.write(base64.b64decode(request.get("input", "")))
            self.process.stdin.flush()
            if not request.get("keep_input_open"):
                self.process.stdin.close()
        except OSError:
            pass
        self.process.wait()
        for thread in pumps:
            thread.join()
        self.send({"exit": self.process.returncode})

    def close(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.connection.close()

    def run(self):
        try:
            self.serve()
        finally:
            self.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--lifetime", type=float, default=3600.0)
    options = parser.parse_args()
    if not options.host.startswith("127."):
        parser.error("the launcher listens on loopback only")
    token = os.environ.get("ZOFTP_TEST_LAUNCHER_TOKEN", "")
    if len(token) < 16:
        parser.error("ZOFTP_TEST_LAUNCHER_TOKEN must hold a secret of 16 characters or more")
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    dosdevices = os.path.join(prefix, "dosdevices")

    server = socket.create_server((options.host, 0))
    server.settimeout(0.5)
    print("READY port=%d" % server.getsockname()[1], flush=True)

    stop = threading.Event()

    def watch_stdin():
        sys.stdin.buffer.read()
        stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    deadline = time.monotonic() + options.lifetime
    clients = []
    while not stop.is_set() and time.monotonic() < deadline:
        try:
            connection, _ = server.accept()
        except socket.timeout:
            continue
        client = Client(connection, token, dosdevices)
        clients.append(client)
        threading.Thread(target=client.run, daemon=True).start()
    server.close()
    for client in clients:
        client.end_process()


if __name__ == "__main__":
    main()
