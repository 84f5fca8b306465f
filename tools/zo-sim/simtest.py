"""What the simulator's tests share: one zo-sim process per test class on port 0,
and small FTP helpers. Every FTP session uses active mode (PORT), like the real client."""

import ftplib
import io
import os
import re
import selectors
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
# Loopback only: never hand a request to a proxy from the environment.
URL_OPENER = urllib.request.build_opener(urllib.request.ProxyHandler({}))
ZO_SIM = os.path.join(HERE, "zo-sim")
HOST = "127.0.0.1"
# Generous limits: they only matter when something hangs, and a machine busy
# compiling can make start-up or a reply take seconds.
TIMEOUT = 15

sys.path.insert(0, HERE)
from zosim import sample  # noqa: E402


class Sim:
    """One zo-sim process; start() waits for its READY line."""

    def __init__(self, root, *options):
        self.root = root
        self.options = list(options)
        self.proc = None
        self.ftp_port = self.http_port = None
        self.stdout_lines = []

    def start(self):
        self._err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([ZO_SIM, "--root", self.root] + self.options,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._err)
        line = self._readline(TIMEOUT)
        m = re.fullmatch(r"READY ftp=(\d+) http=(\d+)\n", line)
        if not m:
            self.stop()
            raise AssertionError("no READY line, got %r; stderr: %s" % (line, self.stderr()))
        self.ftp_port, self.http_port = int(m.group(1)), int(m.group(2))
        return self

    def _readline(self, timeout):
        """One stdout line, or '' at EOF or after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        buf = b""
        with selectors.DefaultSelector() as sel:
            sel.register(self.proc.stdout, selectors.EVENT_READ)
            while not buf.endswith(b"\n") and time.monotonic() < deadline:
                if not sel.select(deadline - time.monotonic()):
                    break
                chunk = os.read(self.proc.stdout.fileno(), 1)
                if not chunk:
                    break
                buf += chunk
        return buf.decode()

    def stderr(self):
        self._err.seek(0)
        return self._err.read().decode(errors="replace")

    def wait(self, timeout=TIMEOUT):
        return self.proc.wait(timeout)

    def stop(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(TIMEOUT)
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.stderr_text = self.stderr()
        self._err.close()
        if "Traceback" in self.stderr_text:
            raise AssertionError("zo-sim failed internally:\n" + self.stderr_text)

    def ftp(self):
        f = ftplib.FTP()
        f.connect(HOST, self.ftp_port, timeout=TIMEOUT)
        f.login("zouser", "quillmont")
        f.set_pasv(False)
        return f

    def url(self, path):
        return "http://%s:%d%s" % (HOST, self.http_port, path)


def retr(ftp, name):
    buf = io.BytesIO()
    ftp.retrbinary("RETR " + name, buf.write)
    return buf.getvalue()


def wait_until(condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def listing(ftp, path=""):
    lines = []
    ftp.retrlines("LIST " + path if path else "LIST", lines.append)
    return lines


class SimTestCase(unittest.TestCase):
    """Starts one simulator per class over a fresh temporary root."""

    options = ()
    sample_root = False  # fill the root with the sample before starting

    @classmethod
    def setUpClass(cls):
        cls._tmp = tempfile.TemporaryDirectory(prefix="zo-sim-test-")
        cls.root = os.path.join(cls._tmp.name, "root")
        cls.web_root = os.path.join(cls._tmp.name, "web")
        cls.log_path = os.path.join(cls._tmp.name, "events.log")
        os.makedirs(cls.root)
        if cls.sample_root:
            sample.fill_instrument(cls.root)
        cls.prepare(cls.root)
        cls.sim = Sim(cls.root, "--web-root", cls.web_root, "--log", cls.log_path,
                      *cls.options).start()

    @classmethod
    def prepare(cls, root):
        pass

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()
        cls._tmp.cleanup()

    def log_lines(self):
        with open(self.log_path, encoding="utf-8") as f:
            return f.read().splitlines()


