"""Tests of the simulator's fault options, run as a subprocess on loopback.

    /usr/bin/python3 -m unittest discover -s tools/zo-sim -p 'test_*.py'
"""

import ftplib
import io
import os
import re
import socket
import subprocess
import time
import unittest

from simtest import HOST, TIMEOUT, ZO_SIM, SimTestCase, listing, wait_until


class RefusalFaultTest(SimTestCase):
    options = ("--no-http", "--fail-stor", "*.bin", "--fail-stor-reply", "552 Storage full")

    def test_refused_upload_gives_the_chosen_reply(self):
        with self.sim.ftp() as f:
            with self.assertRaisesRegex(ftplib.error_perm, "^552 Storage full$"):
                f.storbinary("STOR top.bin", io.BytesIO(b"x" * 100))
            f.storbinary("STOR top.txt", io.BytesIO(b"x" * 100))
        self.assertFalse(os.path.exists(os.path.join(self.root, "top.bin")))

    def test_reply_must_be_a_refusal(self):
        for reply in ("250 fine", "552", "Storage full", "552 two\nlines"):
            with self.subTest(reply=reply):
                proc = subprocess.run([ZO_SIM, "--root", self.root, "--no-http",
                                       "--fail-stor-reply", reply],
                                      capture_output=True, timeout=TIMEOUT, text=True)
                self.assertEqual(proc.returncode, 2)
                self.assertIn("refusal", proc.stderr)


class LoginFaultTest(SimTestCase):
    options = ("--no-http", "--reject-login")

    def test_every_login_is_refused(self):
        with ftplib.FTP() as f:
            f.connect(HOST, self.sim.ftp_port, timeout=TIMEOUT)
            self.assertTrue(f.getwelcome().startswith("220"))
            with self.assertRaisesRegex(ftplib.error_perm, "^530 Login incorrect\\.$"):
                f.login("zouser", "quillmont")


class SilentFaultTest(SimTestCase):
    options = ("--no-http", "--no-greeting")

    def test_connection_accepted_but_nothing_said(self):
        with socket.create_connection((HOST, self.sim.ftp_port), timeout=TIMEOUT) as s:
            s.settimeout(0.7)
            with self.assertRaises(socket.timeout):
                s.recv(100)
            s.sendall(b"USER zouser\r\n")
            with self.assertRaises(socket.timeout):
                s.recv(100)
        self.assertTrue(any(re.fullmatch(r"FTP \d+ CONNECT 127\.0\.0\.1", l)
                            for l in self.log_lines()))


class QuitFaultTest(SimTestCase):
    options = ("--no-http", "--no-quit-reply")

    def test_quit_is_never_answered(self):
        with self.sim.ftp() as f:
            f.putcmd("QUIT")
            f.sock.settimeout(0.7)
            with self.assertRaises(socket.timeout):
                f.getline()
            # the connection stays open: nothing closed it either
            with self.assertRaises(socket.timeout):
                f.sock.recv(100)
        self.assertTrue(any(l.endswith(" QUIT") for l in self.log_lines()))


class EndlessFaultTest(SimTestCase):
    options = ("--no-http", "--endless-retr")

    @classmethod
    def prepare(cls, root):
        with open(os.path.join(root, "dump.bmp"), "wb") as f:
            f.write(b"d" * 5000)

    def test_download_goes_on_past_the_file(self):
        with self.sim.ftp() as f:
            f.voidcmd("TYPE I")
            self.assertEqual(f.size("dump.bmp"), 5000)
            self.assertTrue(any(l.split()[4] == "5000" and l.endswith(" dump.bmp")
                                for l in listing(f)))
            with f.transfercmd("RETR dump.bmp") as data:
                got = b""
                while len(got) < 3_000_000:
                    chunk = data.recv(65536)
                    self.assertTrue(chunk, "the body ended after %d bytes" % len(got))
                    got += chunk
            # hanging up on the data connection aborts the transfer
            with self.assertRaisesRegex(ftplib.error_temp, "^426"):
                f.voidresp()
            self.assertEqual(got[:5000], b"d" * 5000)
            self.assertEqual(got[5000:].count(0), len(got) - 5000)
        # the client hung up: the simulator says how much it had sent by then
        self.assertTrue(wait_until(lambda: any(" ENDLESS " in l for l in self.log_lines())))
        sent = int(next(l for l in self.log_lines() if " ENDLESS " in l).split()[-1])
        self.assertGreaterEqual(sent, 3_000_000)


class RenameReplyFaultTest(SimTestCase):
    options = ("--no-http", "--rename-reply-lost", "a.*", "--rename-reply-fails", "b.*")

    @classmethod
    def prepare(cls, root):
        for name in ("a.set", "b.set", "c.set"):
            with open(os.path.join(root, name), "wb") as f:
                f.write(name.encode())

    def test_rename_done_but_its_reply_lost_or_false(self):
        with self.sim.ftp() as f:
            f.sendcmd("RNFR a.set")
            f.putcmd("RNTO a.old")
            # the rename happened; the connection closed without a word
            with self.assertRaises(EOFError):
                f.getline()
        self.assertEqual(sorted(os.listdir(self.root)), ["a.old", "b.set", "c.set"])
        with self.sim.ftp() as f:
            f.sendcmd("RNFR b.set")
            with self.assertRaisesRegex(ftplib.error_perm, "^553 "):
                f.sendcmd("RNTO b.old")
            # each fault once: the next rename of a matching name is answered truly
            f.sendcmd("RNFR a.old")
            self.assertTrue(f.sendcmd("RNTO a.set").startswith("250"))
        self.assertEqual(sorted(os.listdir(self.root)), ["a.set", "b.old", "c.set"])
        lines = self.log_lines()
        self.assertTrue(any(l.endswith("RENAME-REPLY-LOST /a.set /a.old") for l in lines))
        self.assertTrue(any(l.endswith("RENAME-REPLY-FAILS /b.set /b.old") for l in lines))


class ListingFaultTest(SimTestCase):
    options = ("--no-http", "--refuse-mlsd", "--endless-listing")

    @classmethod
    def prepare(cls, root):
        os.makedirs(os.path.join(root, "setup"))
        with open(os.path.join(root, "setup", "default.set"), "wb") as f:
            f.write(b"x")

    def test_mlsd_refused_and_list_endless(self):
        with self.sim.ftp() as f:
            self.assertIn("MLST", f.sendcmd("FEAT"))
            f.cwd("setup")
            with self.assertRaisesRegex(ftplib.error_perm, "^550 "):
                f.sendcmd("MLST default.set")
            with self.assertRaisesRegex(ftplib.error_perm, "^550 "):
                f.retrlines("MLSD", lambda line: None)
            with f.transfercmd("LIST") as data:
                got = b""
                while len(got) < 1_000_000:
                    chunk = data.recv(65536)
                    self.assertTrue(chunk, "the listing ended after %d bytes" % len(got))
                    got += chunk
            with self.assertRaisesRegex(ftplib.error_temp, "^426"):
                f.voidresp()
            self.assertGreater(got.count(b" default.set\r\n"), 1000)


class PassiveFaultTest(SimTestCase):
    options = ("--no-http", "--pasv-address", "127.0.0.77", "--no-epsv")

    @classmethod
    def prepare(cls, root):
        with open(os.path.join(root, "a.txt"), "wb") as f:
            f.write(b"passive")

    def test_pasv_names_another_address_and_epsv_is_unknown(self):
        with self.sim.ftp() as f:
            with self.assertRaisesRegex(ftplib.error_perm, "^50[02]"):
                f.sendcmd("EPSV")
            reply = f.sendcmd("PASV")
            self.assertRegex(reply, r"^227 .*\(127,0,0,77,\d+,\d+\)")
            numbers = [int(n) for n in re.search(r"\(([\d,]+)\)", reply).group(1).split(",")]
            port = numbers[4] * 256 + numbers[5]
            # nothing listens where the reply points; the data port is at the server's own
            # address
            with self.assertRaises(OSError):
                socket.create_connection(("127.0.0.77", port), timeout=TIMEOUT).close()
            with socket.create_connection((HOST, port), timeout=TIMEOUT) as data:
                f.putcmd("RETR a.txt")
                self.assertTrue(f.getline().startswith("1"))
                self.assertEqual(data.makefile("rb").read(), b"passive")
            self.assertTrue(f.voidresp().startswith("226"))


class WebFaultTest(SimTestCase):
    options = ("--web-html", "*.zip", "--web-cut-after", "1000")

    @classmethod
    def prepare(cls, root):
        folder = os.path.join(cls.web_root, "Software", "zo")
        os.makedirs(folder)
        with open(os.path.join(folder, "release_9.zip"), "wb") as f:
            f.write(b"PK" + b"z" * 5000)
        with open(os.path.join(folder, "big.bin"), "wb") as f:
            f.write(b"b" * 5000)
        with open(os.path.join(folder, "small.ini"), "wb") as f:
            f.write(b"s" * 1000)

    def _fetch(self, path):
        with socket.create_connection((HOST, self.sim.http_port), timeout=TIMEOUT) as s:
            s.sendall(("GET %s HTTP/1.0\r\nHost: x\r\n\r\n" % path).encode())
            return s.makefile("rb").read()

    def test_html_in_place_of_an_archive(self):
        head, _, body = self._fetch("/Software/zo/release_9.zip").partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.0 200"))
        self.assertIn(b"Content-Type: text/html", head)
        self.assertTrue(body.startswith(b"<!DOCTYPE html>"))
        self.assertIn(b"Content-Length: %d" % len(body), head)

    def test_body_cut_short(self):
        head, _, body = self._fetch("/Software/zo/big.bin").partition(b"\r\n\r\n")
        self.assertIn(b"Content-Length: 5000", head)
        self.assertEqual(body, b"b" * 1000)
        self.assertIn("HTTP CUT /Software/zo/big.bin 1000", self.log_lines())
        _, _, whole = self._fetch("/Software/zo/small.ini").partition(b"\r\n\r\n")
        self.assertEqual(whole, b"s" * 1000)


class WebLengthAndRateTest(SimTestCase):
    options = ("--web-no-length", "--web-rate", "20", "--web-cut-after", "30")

    @classmethod
    def prepare(cls, root):
        folder = os.path.join(cls.web_root, "Software", "zo")
        os.makedirs(folder)
        with open(os.path.join(folder, "setup3.ini"), "wb") as f:
            f.write(b"m" * 50)

    def test_slow_body_without_length_cut_short(self):
        started = time.monotonic()
        with socket.create_connection((HOST, self.sim.http_port), timeout=TIMEOUT) as s:
            s.sendall(b"GET /Software/zo/setup3.ini HTTP/1.0\r\n\r\n")
            reply = s.makefile("rb").read()
        head, _, body = reply.partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.0 200"))
        self.assertNotIn(b"Content-Length", head)
        # 30 bytes at 20 a second
        self.assertEqual(body, b"m" * 30)
        self.assertGreaterEqual(time.monotonic() - started, 1.3)


if __name__ == "__main__":
    unittest.main()
