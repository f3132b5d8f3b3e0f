#!/usr/bin/env python3
"""A file server that holds every connection to a fixed rate, the way many mirrors do, so that
a segmented download has something to gain. It serves one file with byte ranges, ETag and
Last-Modified, and counts the body bytes its clients received: GET /sent answers the total so
far, and GET /requests how many GET requests for the file it answered. Bytes still in its own send
buffers, or written after a client went away, are not counted: only what the client's end of
the connection acknowledged.

    throttle_server.py FILE RATE [DELAY [SLOW_EVERY]]
        RATE in bytes per second per connection (0: no limit); DELAY: seconds each request
        waits for its answer, as from a distant server (default 0); SLOW_EVERY: every n-th
        connection gets a quarter of RATE only, as from a busier mirror (default 0: none)

It listens on a free port of 127.0.0.1 and prints the port as its first line."""
import email.utils
import itertools
import http.server
import os
import re
import socket
import struct
import sys
import threading
import time

CHUNK = 64 * 1024
TCP_INFO_BYTES_ACKED = 120  # offset of tcpi_bytes_acked in Linux's struct tcp_info


def bytes_acked(sock):
    try:
        info = sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 232)
        return struct.unpack_from("Q", info, TCP_INFO_BYTES_ACKED)[0]
    except OSError:
        return 0


class ConnectionBytes:
    """What one connection wrote, in order: head bytes and body bytes."""

    def __init__(self, sock):
        self.sock = sock
        self.parts = []  # [is_body, length]

    def wrote(self, is_body, count):
        if self.parts and self.parts[-1][0] == is_body:
            self.parts[-1][1] += count
        else:
            self.parts.append([is_body, count])

    def body_received(self):
        """The body bytes among the bytes the client acknowledged."""
        left, body = bytes_acked(self.sock), 0
        for is_body, length in self.parts:
            taken = min(left, length)
            body += taken if is_body else 0
            left -= taken
        return body


class ReceivedBytes:
    """Body bytes the clients received: those of closed connections, and so far of open ones."""

    def __init__(self):
        self._lock = threading.Lock()
        self._closed = 0
        self._open = set()

    def opened(self, connection):
        with self._lock:
            self._open.add(connection)

    def closed(self, connection):
        with self._lock:
            self._open.discard(connection)
            self._closed += connection.body_received()

    def total(self):
        with self._lock:
            return self._closed + sum(c.body_received() for c in self._open)


class CountingWriter:
    """The handler's output: counts head and body bytes as they go out."""

    def __init__(self, raw, connection):
        self._raw = raw
        self._connection = connection
        self.in_body = False

    def write(self, data):
        written = self._raw.write(data)
        self._connection.wrote(self.in_body, len(data))
        return written

    def flush(self):
        self._raw.flush()

    @property
    def closed(self):
        return self._raw.closed

    def close(self):
        self._raw.close()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        self.rate = self.server.rate_of_next_connection()
        self.connection_bytes = ConnectionBytes(self.connection)
        self.wfile = CountingWriter(self.wfile, self.connection_bytes)
        self.server.received.opened(self.connection_bytes)

    def finish(self):
        try:
            super().finish()
        finally:
            self.server.received.closed(self.connection_bytes)

    def do_HEAD(self):
        self.serve_file(with_body=False)

    def do_GET(self):
        if self.path == "/sent":
            self.send_small(200, str(self.server.received.total()))
        elif self.path == "/requests":
            self.send_small(200, str(self.server.requests))
        else:
            self.serve_file(with_body=True)

    def send_small(self, status, text, headers=()):
        body = text.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def wanted_range(self, size):
        """(first, last, partial) for the Range header; None when nothing of the file is in it."""
        match = re.fullmatch(r"bytes=(\d*)-(\d*)", self.headers.get("Range", "").strip())
        if not match or not (match[1] or match[2]):
            return 0, size - 1, False
        if match[1]:
            first = int(match[1])
            last = min(int(match[2]), size - 1) if match[2] else size - 1
        else:
            first, last = max(0, size - int(match[2])), size - 1
        return (first, last, True) if first <= last else None

    def serve_file(self, with_body):
        server = self.server
        if self.path != server.url_path:
            self.send_small(404, "not found")
            return
        wanted = self.wanted_range(server.size)
        if wanted is None:
            self.send_small(416, "", [("Content-Range", f"bytes */{server.size}")])
            return
        first, last, partial = wanted
        if with_body:  # a HEAD request fetches nothing
            with server.requests_lock:
                server.requests += 1
        if server.delay:
            time.sleep(server.delay)
        self.send_response(206 if partial else 200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(last - first + 1))
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("ETag", server.etag)
        self.send_header("Last-Modified", server.last_modified)
        if partial:
            self.send_header("Content-Range", f"bytes {first}-{last}/{server.size}")
        self.end_headers()
        if with_body:
            self.wfile.in_body = True
            try:
                self.send_paced(first, last - first + 1)
            finally:
                self.wfile.in_body = False

    def send_paced(self, offset, length):
        started = time.monotonic()
        sent = 0
        with open(self.server.file, "rb") as source:
            source.seek(offset)
            while sent < length:
                data = source.read(min(CHUNK, length - sent))
                if not data:
                    break
                delay = started + sent / self.rate - time.monotonic() if self.rate else 0
                if delay > 0:
                    time.sleep(delay)
                try:
                    self.wfile.write(data)
                except (BrokenPipeError, ConnectionResetError):
                    self.close_connection = True
                    return
                sent += len(data)


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    file, rate = sys.argv[1], int(sys.argv[2])
    delay = float(sys.argv[3]) if len(sys.argv) >= 4 else 0.0
    slow_every = int(sys.argv[4]) if len(sys.argv) == 5 else 0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    stat = os.stat(file)
    server.file = file
    server.url_path = "/" + os.path.basename(file)
    server.size = stat.st_size
    server.delay = delay
    connections = itertools.count(1)

    def rate_of_next_connection():
        slow = slow_every and next(connections) % slow_every == 0
        return rate // 4 if slow else rate

    server.rate_of_next_connection = rate_of_next_connection
    server.etag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}"'
    server.last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
    server.received = ReceivedBytes()
    server.requests = 0  # requests for the file
    server.requests_lock = threading.Lock()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
