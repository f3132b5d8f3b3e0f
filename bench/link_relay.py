#!/usr/bin/env python3
"""An emulated internet link between download clients and a server on loopback.

    link_relay.py --upstream HOST:PORT --rtt SECONDS --conn-rate BYTES --line-rate BYTES [--log FILE]

Every connection to the relay is carried to the upstream server as if over a long line (the
kernel here has no netem, so this is done in user space):
  - a round trip: a new connection can send only one round trip after it was opened (the
    TCP handshake), and every byte takes half a round trip each way;
  - TCP slow start per connection: a connection starts with a window of ten segments, which
    grows by every byte acknowledged (a round trip after it was sent), and falls back to ten
    segments after it sat idle for a retransmission time-out;
  - a cap per connection (as a server or a route limits each flow);
  - one shared line, given out fairly among the connections that have data waiting.
Bytes the server sends wait at the server's side (the relay stops reading) until the line
takes them; what the line took counts as fetched, whether or not the client still wants it.

It prints the relay's port and then the port of its control socket, one per line. A client of
the control socket sends one line: "reset" starts a new measurement, "stats" answers
"fetched=BYTES t90=SECONDS" (the time from the first connection after the reset until a
100 ms window first carried 90 % of the line; "-" while it has not). With --log, a line per
connection as it ends: when it opened, first sent and closed (seconds from the first
connection) and the bytes the line carried for it.
"""
import argparse
import asyncio
import collections
import time

TICK = 0.004           # how often the line hands out its bytes
SEGMENT = 1460
INITIAL_WINDOW = 10 * SEGMENT
WAITING_AT_SERVER = 256 * 1024   # read ahead from the server per connection
WINDOW = 0.1           # the window over which the line's use is measured
MIN_RTO = 0.2


class Measure:
    def __init__(self, line_rate):
        self.line_rate = line_rate
        self.reset()

    def reset(self):
        self.fetched = 0
        self.first = None
        self.t90 = None
        self.recent = collections.deque()  # (arrival time, bytes) within the window
        self.recent_bytes = 0

    def connected(self, now):
        if self.first is None:
            self.first = now

    def carried(self, arrival, n):
        self.fetched += n
        self.recent.append((arrival, n))
        self.recent_bytes += n
        while self.recent and self.recent[0][0] <= arrival - WINDOW:
            self.recent_bytes -= self.recent.popleft()[1]
        if self.t90 is None and self.first is not None and self.recent_bytes >= 0.9 * self.line_rate * WINDOW:
            self.t90 = arrival - self.first


class Flow:
    """One relayed connection."""

    def __init__(self, link, client_reader, client_writer):
        self.link = link
        self.client_reader, self.client_writer = client_reader, client_writer
        self.server_reader = self.server_writer = None
        self.opened = time.monotonic()
        self.waiting = bytearray()        # from the server, not yet on the line
        self.server_done = False
        self.closed = False
        self.window = INITIAL_WINDOW
        self.in_flight = 0
        self.acks = collections.deque()   # (time, bytes)
        self.last_sent = None
        self.tokens = 0.0
        self.arrivals = collections.deque()  # (time, bytes) on their way to the client
        self.arrived = asyncio.Event()
        self.drained = asyncio.Event()
        self.carried = 0
        self.first_sent = None

    async def run(self):
        host, port = self.link.upstream
        try:
            self.server_reader, self.server_writer = await asyncio.open_connection(host, port)
        except OSError:
            self.client_writer.close()
            return
        self.link.flows.append(self)
        tasks = [asyncio.create_task(f()) for f in (self.upward, self.from_server, self.to_client)]
        await asyncio.wait(tasks, return_when=asyncio.FIRST_COMPLETED)
        self.close()
        for t in tasks:
            t.cancel()
        await asyncio.gather(*tasks, return_exceptions=True)

    def close(self):
        if self.closed:
            return
        self.closed = True
        self.link.flows.remove(self)
        if self.link.log:
            m = self.link.measure
            at = (lambda t: "%.3f" % (t - m.first) if t is not None and m.first is not None else "-")
            print("flow opened=%s first=%s closed=%s bytes=%d" % (at(self.opened), at(self.first_sent), at(time.monotonic()),
                                                                  self.carried), file=self.link.log, flush=True)
        for w in (self.client_writer, self.server_writer):
            w.close()

    async def upward(self):
        """Client to server: after the handshake's round trip, half a round trip late."""
        rtt = self.link.rtt
        queue = collections.deque()
        wake = asyncio.Event()

        async def deliver():
            while True:
                while not queue:
                    wake.clear()
                    await wake.wait()
                due, data = queue.popleft()
                delay = due - time.monotonic()
                if delay > 0:
                    await asyncio.sleep(delay)
                if data is None:
                    return
                self.server_writer.write(data)
                await self.server_writer.drain()

        sender = asyncio.create_task(deliver())
        try:
            while True:
                data = await self.client_reader.read(65536)
                due = max(time.monotonic(), self.opened + rtt) + rtt / 2
                queue.append((due, data or None))
                wake.set()
                if not data:
                    break
            await sender  # the client has closed: so is the connection, once that got through
        finally:
            sender.cancel()

    async def from_server(self):
        while True:
            while len(self.waiting) >= WAITING_AT_SERVER:
                self.drained.clear()
                await self.drained.wait()
            data = await self.server_reader.read(65536)
            if not data:
                self.server_done = True
                self.arrived.set()
                await asyncio.Event().wait()  # the flow ends through to_client
            self.waiting += data

    async def to_client(self):
        while True:
            while not self.arrivals:
                if self.server_done and not self.waiting:
                    await self.client_writer.drain()
                    return
                self.arrived.clear()
                await self.arrived.wait()
            due, data = self.arrivals.popleft()
            delay = due - time.monotonic()
            if delay > 0:
                await asyncio.sleep(delay)
            self.client_writer.write(data)
            await self.client_writer.drain()

    def sendable(self, now):
        if not self.waiting or self.closed:
            return 0
        if self.in_flight == 0 and self.last_sent is not None and now - self.last_sent > max(MIN_RTO, self.link.rtt * 1.5):
            self.window = INITIAL_WINDOW  # idle too long: slow start again
        return int(min(len(self.waiting), self.tokens, self.window - self.in_flight))

    def send(self, now, n):
        data = bytes(self.waiting[:n])
        del self.waiting[:n]
        self.tokens -= n
        self.in_flight += n
        self.last_sent = now
        self.carried += n
        if self.first_sent is None:
            self.first_sent = now
        self.acks.append((now + self.link.rtt, n))
        arrival = now + self.link.rtt / 2
        self.arrivals.append((arrival, data))
        self.arrived.set()
        self.drained.set()
        self.link.measure.carried(arrival, n)

    def acknowledge(self, now, cap):
        while self.acks and self.acks[0][0] <= now:
            n = self.acks.popleft()[1]
            self.in_flight -= n
            self.window = min(self.window + n, cap)


class Link:
    def __init__(self, upstream, rtt, conn_rate, line_rate, log):
        self.upstream = upstream
        self.log = log
        self.rtt, self.conn_rate, self.line_rate = rtt, conn_rate, line_rate
        self.flows = []
        self.measure = Measure(line_rate)
        self.budget = 0.0
        self.next_flow = 0

    async def accept(self, reader, writer):
        self.measure.connected(time.monotonic())
        await Flow(self, reader, writer).run()

    async def line(self):
        # A window beyond what the cap lets through in a round trip would never be used.
        window_cap = max(INITIAL_WINDOW, int(2 * self.conn_rate * self.rtt))
        last = time.monotonic()
        while True:
            await asyncio.sleep(TICK)
            now = time.monotonic()
            # A late tick (a busy machine) hands out what its lateness was owed, no more.
            elapsed = min(now - last, 0.05)
            last = now
            burst = max(elapsed, TICK)
            self.budget = min(self.budget + self.line_rate * elapsed, self.line_rate * burst)
            for f in self.flows:
                f.acknowledge(now, window_cap)
                f.tokens = min(f.tokens + self.conn_rate * elapsed, self.conn_rate * burst)
            # Fair shares: a segment's worth to each flow in turn while the line has room.
            flows = list(self.flows)
            while self.budget >= 1 and flows:
                still = []
                for i in range(len(flows)):
                    f = flows[(self.next_flow + i) % len(flows)]
                    n = min(f.sendable(now), 4 * SEGMENT, int(self.budget))
                    if n <= 0:
                        continue
                    f.send(now, n)
                    self.budget -= n
                    still.append(f)
                    if self.budget < 1:
                        break
                self.next_flow += 1
                flows = still

    async def control(self, reader, writer):
        line = (await reader.readline()).decode().strip()
        if line == "reset":
            self.measure.reset()
            answer = "ok"
        else:
            m = self.measure
            answer = "fetched=%d t90=%s" % (m.fetched, "%.3f" % m.t90 if m.t90 is not None else "-")
        writer.write((answer + "\n").encode())
        await writer.drain()
        writer.close()


async def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    parser.add_argument("--upstream", required=True)
    parser.add_argument("--rtt", type=float, required=True)
    parser.add_argument("--conn-rate", type=float, required=True)
    parser.add_argument("--line-rate", type=float, required=True)
    parser.add_argument("--log", help="a line per connection when it ends: times from the first, bytes carried")
    a = parser.parse_args()
    host, port = a.upstream.rsplit(":", 1)
    log = open(a.log, "a") if a.log else None
    link = Link((host, int(port)), a.rtt, a.conn_rate, a.line_rate, log)
    relay = await asyncio.start_server(link.accept, "127.0.0.1", 0)
    control = await asyncio.start_server(link.control, "127.0.0.1", 0)
    print(relay.sockets[0].getsockname()[1], flush=True)
    print(control.sockets[0].getsockname()[1], flush=True)
    await link.line()


if __name__ == "__main__":
    asyncio.run(main())
