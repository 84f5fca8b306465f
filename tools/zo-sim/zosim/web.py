"""The maker's web server: static files for GET and HEAD, read at request time."""

import email.utils
import fnmatch
import io
import mimetypes
import os
import posixpath
import shutil
import socketserver
import sys
import threading
import time
import urllib.parse
from .ftp import StartupError
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CHUNK = 256 * 1024

# What --web-html serves with status 200 in place of a matching file: the
# kind of page a web server or a proxy hands out when something is amiss.
HTML_PAGE = (b"<!DOCTYPE html>\n<html><head><title>Maintenance</title></head>\n"
             b"<body><h1>We'll be back soon</h1>\n"
             b"<p>This page is served in place of the file you asked for.</p></body></html>\n")


class WebFaults:
    """How the web server misbehaves: slowly, with HTML in place of files,
    with bodies cut short, without a Content-Length."""

    def __init__(self, rate=None, html=(), cut_after=None, no_length=False):
        self.rate = rate
        self.html = [g.lower() for g in html]
        self.cut_after = cut_after
        self.no_length = no_length

    def serves_html(self, path):
        name = os.path.basename(path).lower()
        return any(fnmatch.fnmatchcase(name, g) for g in self.html)


class _FileHandler(BaseHTTPRequestHandler):
    server_version = "ZoWeb/1.0"
    sys_version = ""

    def do_GET(self):
        self._serve(with_body=True)

    def do_HEAD(self):
        self._serve(with_body=False)

    def _local_path(self):
        """File under the web root named by the request, or None."""
        url_path = urllib.parse.urlsplit(self.path).path
        rel = posixpath.normpath(urllib.parse.unquote(url_path)).lstrip("/")
        if rel in ("", "."):
            return None
        root = self.server.web_root
        full = os.path.realpath(os.path.join(root, *rel.split("/")))
        if os.path.commonpath([root, full]) != root:
            return None
        return full

    def _serve(self, with_body):
        self.server.event_log.event("HTTP", self.command, self.path,
                                    "UA=" + (self.headers.get("User-Agent") or ""))
        path = self._local_path()
        try:
            f = open(path, "rb") if path and os.path.isfile(path) else None
        except OSError:
            f = None
        if f is None:
            self.send_error(404, "Not Found")
            return
        faults = self.server.faults
        with f:
            if faults.serves_html(path):
                body, ctype, mtime = HTML_PAGE, "text/html; charset=utf-8", time.time()
            else:
                body = None
                ctype = mimetypes.guess_type(path)[0] or "application/octet-stream"
                mtime = os.fstat(f.fileno()).st_mtime
            size = len(body) if body is not None else os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            if not faults.no_length:
                self.send_header("Content-Length", str(size))
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
            self.end_headers()
            if not with_body:
                return
            source = io.BytesIO(body) if body is not None else f
            try:
                self._send_body(source, size)
            except (BrokenPipeError, ConnectionResetError):
                pass

    def _send_body(self, source, size):
        faults = self.server.faults
        limit = size
        if faults.cut_after is not None and size > faults.cut_after:
            limit = faults.cut_after
        if faults.rate is None and limit == size:
            shutil.copyfileobj(source, self.wfile, CHUNK)
            return
        # a drip: small pieces with pauses between them
        step = max(1, faults.rate // 10) if faults.rate else CHUNK
        sent = 0
        while sent < limit:
            piece = source.read(min(step, limit - sent))
            if not piece:
                break
            self.wfile.write(piece)
            self.wfile.flush()
            sent += len(piece)
            if faults.rate:
                time.sleep(len(piece) / faults.rate)
        if limit < size:
            self.server.event_log.event("HTTP", "CUT", self.path, sent)
            # what a server that dies mid-body leaves: the connection simply closes
            self.close_connection = True

    def log_message(self, format, *args):
        if self.server.verbose:
            sys.stderr.write("zo-sim http: %s %s\n" % (self.address_string(), format % args))


class WebServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, host, port, web_root, event_log, verbose=False, faults=None):
        self.web_root = os.path.realpath(web_root)
        self.event_log = event_log
        self.verbose = verbose
        self.faults = faults or WebFaults()
        self._thread = None
        try:
            super().__init__((host, port), _FileHandler)
        except OSError as err:
            raise StartupError("cannot listen for HTTP on %s:%d: %s"
                               % (host, port, err.strerror or err)) from err

    def server_bind(self):
        # HTTPServer.server_bind() looks the address up with getfqdn(), which
        # may ask a name server; a loopback test server has no business with
        # the network, so skip it.
        socketserver.TCPServer.server_bind(self)
        host, port = self.server_address[:2]
        self.server_name = host
        self.server_port = port

    @property
    def port(self):
        return self.server_address[1]

    def start(self):
        self._thread = threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.2},
                                        name="zo-sim-http", daemon=True)
        self._thread.start()

    def stop(self):
        if self._thread is not None:
            self.shutdown()
            self._thread.join(timeout=5)
            self._thread = None
        self.server_close()
