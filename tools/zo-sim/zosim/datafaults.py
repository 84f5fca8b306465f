"""The faults of the data connection: downloads cut off, stalled or endless, uploads kept
only in half. The data channel of every session is built on DataChannelMixin."""


class HalfKeepingFile:
    """Upload target that keeps only the first half of what it was sent.

    The truncation happens in close(), which pyftpdlib calls before it sends
    the "226 Transfer complete" reply, so a client never sees the full file.
    """

    def __init__(self, f):
        self._f = f
        self._start = None
        self._written = 0

    def write(self, data):
        if self._start is None:
            self._start = self._f.tell()
        self._written += len(data)
        return self._f.write(data)

    def close(self):
        if self._f.closed:
            return
        try:
            if self._start is not None:
                self._f.flush()
                self._f.truncate(self._start + self._written // 2)
        finally:
            self._f.close()

    def __getattr__(self, name):
        return getattr(self._f, name)


class EndlessProducer:
    """The file's data, then zeros without end: a body longer than the file,
    its SIZE and its listing say."""

    ZEROS = bytes(1 << 16)

    def __init__(self, producer):
        self._producer = producer

    def more(self):
        return self._producer.more() or self.ZEROS


class EndlessListing:
    """A listing's lines, over and over, until the client hangs up."""

    def __init__(self, data):
        self._data = data * max(1, (1 << 16) // len(data))

    def more(self):
        return self._data


class DataChannelMixin:
    """Data connection that logs itself and applies the download faults."""

    def __init__(self, sock, cmd_channel):
        self._fault = None
        self._stalled = False
        super().__init__(sock, cmd_channel)
        if self.connected:
            try:
                ip, port = self.socket.getpeername()[:2]
            except OSError:
                return
            cmd_channel.sim.log.event("FTP", cmd_channel.conn_id, "DATA-CONNECT",
                                      "%s:%s" % (ip, port))

    def push_with_producer(self, producer):
        # Only downloads carry a file object here (listings do not).
        if self.file_obj is not None and not self.receive:
            self._fault = self.cmd_channel.sim.download_fault(self.file_obj)
            if self._fault is None and self.cmd_channel.sim.endless_retr:
                self._fault = ("endless", None)
                producer = EndlessProducer(producer)
        super().push_with_producer(producer)

    def use_sendfile(self):
        # A faulty download must pass through send() to be cut at its limit.
        return self._fault is None and super().use_sendfile()

    def close(self):
        if self._fault is not None and self._fault[0] == "endless" and not self._closed:
            # how much the client took before it hung up
            self.cmd_channel.sim.log.event("FTP", self.cmd_channel.conn_id, "ENDLESS",
                                           self.tot_bytes_sent)
        super().close()

    def writable(self):
        return not self._stalled and super().writable()

    def send(self, data):
        if self._fault is None:
            return super().send(data)
        kind, limit = self._fault
        if kind == "endless":
            return super().send(data)
        room = limit - self.tot_bytes_sent
        if room <= 0:
            if kind == "drop":
                # Everything up to the limit has been handed to the kernel;
                # now vanish without a reply, as a crashing instrument would.
                self.cmd_channel.sim.log.event("FTP", self.cmd_channel.conn_id, "DROP",
                                               self.tot_bytes_sent)
                self.close()
                self.cmd_channel.close()
            elif not self._stalled:
                self.cmd_channel.sim.log.event("FTP", self.cmd_channel.conn_id, "STALL",
                                               self.tot_bytes_sent)
                self._stalled = True
                # Leave the event loop: the socket stays open and silent
                # until the client gives up (ABOR or closing) or we stop.
                self.del_channel()
            return 0
        return super().send(data[:room])
