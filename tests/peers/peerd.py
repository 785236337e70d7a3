#!/usr/bin/env python3
"""Small network peers of our own for the end-to-end tests, and the probes that check them.

Servers (each runs until SIGTERM, listens on the loopback addresses it is given, logs every
request to its log file):
  qotd   Quote of the Day (RFC 865) over TCP and UDP, plus an address where TCP connections are
         accepted and held and UDP datagrams are swallowed: a server that never answers.
  time   Time (RFC 868) and Daytime (RFC 867) over TCP and UDP, optionally off by N seconds.
  badtime  SNTP and Time servers that answer wrongly, one fault per address (BAD_SNTP, BAD_TIME).
  whois  WhoIs (RFC 954) responders answering canned records per query (tests/peers/whois/).
Helpers:
  finger-wrap  run by inetd in front of in.fingerd: logs the request line exactly as received,
               leaves it in the socket, drops to an unprivileged user and runs in.fingerd.
  probe        one TCP or UDP exchange; prints the reply bytes and succeeds when there are any.
  sntp         one SNTP exchange; prints the decoded header and the offset.
Standard library only.
"""

import argparse
import datetime
import ipaddress
import os
import pwd
import select
import signal
import socket
import socketserver
import struct
import subprocess
import sys
import threading
import time

EPOCH_1900 = 2208988800  # seconds from 1900-01-01 to 1970-01-01 (RFC 868)

_log_lock = threading.Lock()
_log_file = None


def log(fmt, *args):
    line = "%s %s\n" % (datetime.datetime.now().strftime("%H:%M:%S.%f")[:-3], fmt % args)
    with _log_lock:
        out = _log_file or sys.stderr
        out.write(line)
        out.flush()


def open_log(path):
    global _log_file
    if path:
        _log_file = open(path, "a", buffering=1, encoding="utf-8")


def run_until_terminated():
    """Blocks the main thread until SIGTERM or SIGINT; server threads are daemons."""
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    log("ready")
    while not stop.wait(3600):
        pass
    log("stopping")


def close_gracefully(sock, linger_seconds=2.0):
    """Ends a TCP reply without losing it: a close with unread input would reset the connection
    and the client could drop what it had received, so shut down our side and drain first."""
    try:
        sock.shutdown(socket.SHUT_WR)
        deadline = time.monotonic() + linger_seconds
        sock.settimeout(0.2)
        while time.monotonic() < deadline:
            try:
                if not sock.recv(4096):
                    break
            except socket.timeout:
                continue
    except OSError:
        pass
    finally:
        sock.close()


def read_line(sock, limit=4096, timeout=30.0):
    """Reads up to and including the first LF (or until EOF, the limit or the time-out)."""
    data = b""
    sock.settimeout(timeout)
    try:
        while b"\n" not in data and len(data) < limit:
            chunk = sock.recv(limit - len(data))
            if not chunk:
                break
            data += chunk
    except (socket.timeout, OSError):
        pass
    return data


def hold_until_closed(sock):
    """Accepts and never answers: keeps the connection until the client gives up."""
    try:
        sock.settimeout(None)
        while sock.recv(4096):
            pass
    except OSError:
        pass
    sock.close()


class TcpServer(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True
    request_queue_size = 128  # clients run many queries at once


def serve_tcp(addr, port, handle):
    """handle(sock, peer, local) is called on its own thread for every connection."""

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            handle(self.request, self.client_address, (addr, port))

        def finish(self):
            pass

    server = TcpServer((addr, port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def serve_udp(addr, port, handle):
    """handle(data, peer, local) returns the reply datagram, or None to stay silent."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((addr, port))

    def loop():
        while True:
            try:
                data, peer = sock.recvfrom(65535)
            except OSError:
                return
            try:
                reply = handle(data, peer, (addr, port))
                if reply is not None:
                    sock.sendto(reply, peer)
            except Exception as e:  # a bad datagram must not end the server
                log("udp %s:%d error %r", addr, port, e)

    threading.Thread(target=loop, daemon=True).start()
    return sock


def crlf(text):
    return "\r\n".join(text.replace("\r\n", "\n").split("\n"))


# ---- Quote of the Day -----------------------------------------------------------------------

FALLBACK_QUOTES = [
    "The best way to predict the future is to invent it.",
    "Simplicity is prerequisite for reliability.",
    "Premature optimization is the root of all evil.",
]


def next_quote(counter=[0]):
    """A short quote from fortune(6) when it is installed; RFC 865 asks for under 512 bytes."""
    for path in ("/usr/games/fortune", "/usr/bin/fortune"):
        if os.access(path, os.X_OK):
            try:
                out = subprocess.run([path, "-s", "-n", "400"], capture_output=True, timeout=5)
                text = out.stdout.decode("utf-8", "replace").rstrip()
                if out.returncode == 0 and text:
                    return crlf(text)[:500] + "\r\n"
            except (OSError, subprocess.SubprocessError):
                pass
    counter[0] += 1
    return FALLBACK_QUOTES[counter[0] % len(FALLBACK_QUOTES)] + "\r\n"


def cmd_qotd(args):
    open_log(args.log)

    def tcp(sock, peer, local):
        # RFC 865 asks for no request, but a client may send one: what arrived within a second of
        # the connect (up to a line end) is logged, so tests can say what the client sent.
        got = b""
        sock.settimeout(0.2)
        deadline = time.monotonic() + 1.0
        while b"\n" not in got and len(got) < 512 and time.monotonic() < deadline:
            try:
                chunk = sock.recv(512)
            except socket.timeout:
                continue
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        sock.settimeout(None)
        quote = next_quote()
        log("qotd tcp %s:%d from %s:%d got %r sent %r", *local, *peer, got, quote)
        sock.sendall(quote.encode("utf-8"))
        close_gracefully(sock)

    def udp(data, peer, local):
        quote = next_quote()
        log("qotd udp %s:%d from %s:%d got %r sent %r", *local, *peer, data, quote)
        return quote.encode("utf-8")

    def silent_tcp(sock, peer, local):
        log("silent tcp %s:%d from %s:%d accepted", *local, *peer)
        hold_until_closed(sock)

    def silent_udp(data, peer, local):
        log("silent udp %s:%d from %s:%d got %r, not answered", *local, *peer, data)
        return None

    serve_tcp(args.addr, args.port, tcp)
    serve_udp(args.addr, args.port, udp)
    if args.silent_addr:
        serve_tcp(args.silent_addr, args.port, silent_tcp)
        serve_udp(args.silent_addr, args.port, silent_udp)
    run_until_terminated()


# ---- Time and Daytime -----------------------------------------------------------------------

def cmd_time(args):
    open_log(args.log)

    def now():
        return time.time() + args.offset

    def time_bytes():
        return struct.pack("!I", (int(now()) + EPOCH_1900) & 0xFFFFFFFF)

    def daytime_text():
        # The form inetd's internal service sends: ctime(3) of the local time, then CR LF.
        return time.strftime("%a %b %e %H:%M:%S %Y", time.localtime(now())) + "\r\n"

    def tcp(make, name):
        def handle(sock, peer, local):
            reply = make()
            log("%s tcp %s:%d from %s:%d sent %r", name, *local, *peer, reply)
            sock.sendall(reply if isinstance(reply, bytes) else reply.encode("ascii"))
            close_gracefully(sock)
        return handle

    def udp(make, name):
        def handle(data, peer, local):
            reply = make()
            log("%s udp %s:%d from %s:%d got %r sent %r", name, *local, *peer, data, reply)
            return reply if isinstance(reply, bytes) else reply.encode("ascii")
        return handle

    serve_tcp(args.addr, args.time_port, tcp(time_bytes, "time"))
    serve_udp(args.addr, args.time_port, udp(time_bytes, "time"))
    serve_tcp(args.addr, args.daytime_port, tcp(daytime_text, "daytime"))
    serve_udp(args.addr, args.daytime_port, udp(daytime_text, "daytime"))
    run_until_terminated()


# ---- Misbehaving time servers ----------------------------------------------------------------

# What each address of the bad-time peer answers, by the last address byte's distance from the
# first address. SNTP on port 123; Time (RFC 868) on port 37 over TCP and UDP.
BAD_SNTP = {
    0: "kiss",          # stratum 0, kiss code "RATE"
    1: "leap",          # leap indicator 3: not synchronised
    2: "zero-transmit",  # transmit time zero
    3: "originate",     # originate time not the request's transmit time
    4: "stranger",      # the answer comes from another port and another address, never from the server
    5: "short",         # 47 bytes
    6: "long",          # 49 bytes
    7: "inconsistent",  # transmit time 10 s before the receive time
    8: "ahead",         # a good answer, 3600 s ahead
    9: "client-mode",   # mode 3 instead of 4
}
BAD_TIME = {0: "zero", 1: "short", 2: "ahead"}  # Time: a zero time, 2 bytes, 90 s ahead


def ntp_stamp(t):
    secs = int(t)
    return struct.pack("!II", (secs + EPOCH_1900) & 0xFFFFFFFF, int((t - secs) * 4294967296) & 0xFFFFFFFF)


def sntp_answer(kind, request, now):
    """The 48-byte (or, for the length faults, 47/49-byte) answer of a bad server to `request`."""
    originate = request[40:48] if len(request) >= 48 else bytes(8)
    li, mode, stratum, refid = 0, 4, 2, bytes([127, 0, 0, 1])
    receive = transmit = now
    if kind == "kiss":
        stratum, refid = 0, b"RATE"
    elif kind == "leap":
        li = 3
    elif kind == "originate":
        secs, frac = struct.unpack("!II", originate)
        originate = struct.pack("!II", (secs + 1) & 0xFFFFFFFF, frac)
    elif kind == "inconsistent":
        transmit = now - 10
    elif kind == "ahead":
        receive = transmit = now + 3600
    elif kind == "client-mode":
        mode = 3
    packet = bytes([(li << 6) | (4 << 3) | mode, stratum, 6, 0xEC]) + struct.pack("!iI", 0, 0x100) + refid
    packet += ntp_stamp(now - 60) + originate + ntp_stamp(receive)
    packet += bytes(8) if kind == "zero-transmit" else ntp_stamp(transmit)
    if kind == "short":
        packet = packet[:47]
    elif kind == "long":
        packet += b"\0"
    return packet


def cmd_badtime(args):
    open_log(args.log)
    base = ipaddress.IPv4Address(args.base)
    stranger_addr = str(base + 9)
    stranger_sockets = []
    for addr, port in ((str(base + 4), args.sntp_port + 1000), (stranger_addr, args.sntp_port + 1000)):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((addr, port))
        stranger_sockets.append(s)

    def sntp(kind):
        def handle(data, peer, local):
            answer = sntp_answer(kind, data, time.time())
            log("badsntp %s %s:%d from %s:%d got %d bytes", kind, *local, *peer, len(data))
            if kind == "stranger":
                for s in stranger_sockets:
                    s.sendto(answer, peer)
                return None
            return answer
        return handle

    def time_value(kind):
        if kind == "zero":
            return struct.pack("!I", 0)
        if kind == "short":
            return struct.pack("!I", (int(time.time()) + EPOCH_1900) & 0xFFFFFFFF)[:2]
        return struct.pack("!I", (int(time.time()) + 90 + EPOCH_1900) & 0xFFFFFFFF)

    def time_tcp(kind):
        def handle(sock, peer, local):
            reply = time_value(kind)
            log("badtime %s tcp %s:%d from %s:%d sent %r", kind, *local, *peer, reply)
            sock.sendall(reply)
            close_gracefully(sock)
        return handle

    def time_udp(kind):
        def handle(data, peer, local):
            reply = time_value(kind)
            log("badtime %s udp %s:%d from %s:%d sent %r", kind, *local, *peer, reply)
            return reply
        return handle

    for i, kind in BAD_SNTP.items():
        serve_udp(str(base + i), args.sntp_port, sntp(kind))
    for i, kind in BAD_TIME.items():
        serve_tcp(str(base + i), args.time_port, time_tcp(kind))
        serve_udp(str(base + i), args.time_port, time_udp(kind))
    run_until_terminated()


# ---- WhoIs ----------------------------------------------------------------------------------

def load_whois_records(path):
    """Parses one canned-data file: "@ key [| key...]" starts a record, its lines follow.
    A key "range:A-B" matches IPv4 queries from A to B; "*" is the answer when nothing matches."""
    records = []
    keys = None
    lines = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("#") and keys is None:
                continue
            if line.startswith("@"):
                if keys is not None:
                    records.append((keys, lines))
                keys = [k.strip().lower() for k in line[1:].split("|") if k.strip()]
                lines = []
            elif keys is not None:
                lines.append(line)
    if keys is not None:
        records.append((keys, lines))
    for _, body in records:
        while body and not body[-1].strip():
            body.pop()
    return records


def whois_answer(records, query):
    q = query.strip().lower()
    try:
        address = ipaddress.IPv4Address(q)
    except ValueError:
        address = None
    fallback = None
    for keys, body in records:
        for key in keys:
            if key == "*":
                fallback = fallback or body
            elif key.startswith("range:") and address is not None:
                low, _, high = key[6:].partition("-")
                try:
                    if ipaddress.IPv4Address(low.strip()) <= address <= ipaddress.IPv4Address(high.strip()):
                        return body
                except ValueError:
                    pass
            elif key == q:
                return body
    return fallback or ['No match for "{query}".']


def cmd_whois(args):
    open_log(args.log)
    servers = {}
    for entry in args.server:
        name, _, addr = entry.partition("=")
        servers[name] = (addr, load_whois_records(os.path.join(args.data, name + ".txt")))

    def expand(text, name, local, query):
        text = text.replace("{query}", query).replace("{server}", "%s:%d" % local)
        text = text.replace("{name}", name)
        for other, (addr, _) in servers.items():
            text = text.replace("{addr:%s}" % other, addr)
        return text

    def make_handler(name, records):
        def handle(sock, peer, local):
            raw = read_line(sock)
            query = raw.decode("utf-8", "replace").strip()
            log("whois %s %s:%d from %s:%d got %r", name, *local, *peer, raw)
            # Misbehaving servers on request, for the client's bad-input tests.
            if query == "!silent":
                hold_until_closed(sock)
                return
            if query == "!close":
                sock.close()
                return
            try:
                if query == "!binary":
                    sock.sendall(bytes(range(256)) + b"\r\n")
                elif query == "!long":
                    # 64 KiB of ordinary lines: a long record, not a flood.
                    sock.sendall(b"".join(b"line %04d %s\r\n" % (i, b"x" * 53) for i in range(1024)))
                elif query == "!latin1":
                    # An old registry's reply in Latin-1, not UTF-8.
                    sock.sendall(b"% Latin-1 reply\r\nName: M\xfcller, Jos\xe9\r\n")
                elif query == "!flood":
                    block = b"x" * 65536
                    for _ in range(160):  # 10 MiB without a line end
                        sock.sendall(block)
                else:
                    head = ["% {name} test WhoIs server at {server}", "% Query: {query}", ""]
                    body = head + whois_answer(records, query)
                    text = "".join(expand(line, name, local, query) + "\r\n" for line in body)
                    sock.sendall(text.encode("utf-8"))
            except OSError:
                sock.close()
                return
            close_gracefully(sock)
        return handle

    for name, (addr, records) in servers.items():
        for port in args.ports:
            serve_tcp(addr, port, make_handler(name, records))
    run_until_terminated()


# ---- in.fingerd wrapper ---------------------------------------------------------------------

def cmd_finger_wrap(args):
    """Run by inetd with the connection as standard input. in.fingerd insists on a socket there,
    so the request is only peeked at: logged byte for byte and left for in.fingerd to read."""
    sock = socket.socket(fileno=os.dup(0))
    data = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        ready, _, _ = select.select([sock], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        peeked = sock.recv(4096, socket.MSG_PEEK)
        if peeked == data and data:
            time.sleep(0.01)  # nothing new yet: the rest of the line is still on its way
            continue
        data = peeked
        if not data or b"\n" in data or len(data) >= 4096:
            break
    sock.close()
    with open(args.log, "ab") as f:
        f.write(data if data.endswith(b"\n") else data + b"\n")
    user = pwd.getpwnam(args.user)
    os.setgroups([])
    os.setgid(user.pw_gid)
    os.setuid(user.pw_uid)
    os.execv(args.program[0], args.program)


# ---- clients --------------------------------------------------------------------------------

def unescape(text):
    return text.encode("latin-1").decode("unicode_escape").encode("latin-1")


def cmd_probe(args):
    payload = unescape(args.send)
    family = socket.AF_INET6 if ":" in args.addr else socket.AF_INET
    deadline = time.monotonic() + args.timeout
    reply = b""
    try:
        if args.proto == "udp":
            sock = socket.socket(family, socket.SOCK_DGRAM)
            sock.settimeout(args.timeout)
            sock.sendto(payload, (args.addr, args.port))
            reply, _ = sock.recvfrom(65535)
        else:
            sock = socket.create_connection((args.addr, args.port), timeout=args.timeout)
            if payload:
                sock.sendall(payload)
            while time.monotonic() < deadline:
                sock.settimeout(max(0.01, deadline - time.monotonic()))
                chunk = sock.recv(65536)
                if not chunk:
                    break
                reply += chunk
                if args.first:
                    break
        sock.close()
    except (OSError, socket.timeout):
        pass
    sys.stdout.buffer.write(reply)
    sys.stdout.flush()
    return 0 if reply else 1


def cmd_sntp(args):
    """One SNTP request as the Time client sends it (version 1, mode 3, transmit time set)."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.settimeout(args.timeout)
    t1 = time.time()
    secs = int(t1) + EPOCH_1900
    frac = int((t1 - int(t1)) * 4294967296) & 0xFFFFFFFF
    request = bytes([0x0B]) + bytes(39) + struct.pack("!II", secs, frac)
    try:
        sock.sendto(request, (args.addr, args.port))
        reply, _ = sock.recvfrom(1024)
    except (OSError, socket.timeout) as e:
        print("no answer: %s" % e)
        return 1
    t4 = time.time()
    if len(reply) != 48:
        print("bad length %d" % len(reply))
        return 1

    def stamp(offset):
        s, f = struct.unpack("!II", reply[offset:offset + 8])
        return s - EPOCH_1900 + f / 4294967296.0

    t1r, t2, t3 = stamp(24), stamp(32), stamp(40)
    offset = ((t2 - t1r) + (t3 - t4)) / 2
    delay = (t4 - t1r) - (t3 - t2)
    print("leap=%d version=%d mode=%d stratum=%d refid=%s offset=%.6f delay=%.6f" % (
        reply[0] >> 6, (reply[0] >> 3) & 7, reply[0] & 7, reply[1], reply[12:16].hex(),
        offset, delay))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("qotd")
    p.add_argument("--addr", required=True)
    p.add_argument("--port", type=int, default=17)
    p.add_argument("--silent-addr")
    p.add_argument("--log")
    p.set_defaults(func=cmd_qotd)

    p = sub.add_parser("time")
    p.add_argument("--addr", required=True)
    p.add_argument("--time-port", type=int, default=37)
    p.add_argument("--daytime-port", type=int, default=13)
    p.add_argument("--offset", type=float, default=0.0, help="seconds added to the served time")
    p.add_argument("--log")
    p.set_defaults(func=cmd_time)

    p = sub.add_parser("badtime")
    p.add_argument("--base", required=True, help="first of ten consecutive loopback addresses")
    p.add_argument("--sntp-port", type=int, default=123)
    p.add_argument("--time-port", type=int, default=37)
    p.add_argument("--log")
    p.set_defaults(func=cmd_badtime)

    p = sub.add_parser("whois")
    p.add_argument("--data", required=True, help="folder of NAME.txt canned-data files")
    p.add_argument("--server", action="append", required=True, metavar="NAME=ADDRESS")
    p.add_argument("--ports", type=lambda s: [int(x) for x in s.split(",")], default=[43, 4343])
    p.add_argument("--log")
    p.set_defaults(func=cmd_whois)

    p = sub.add_parser("finger-wrap")
    p.add_argument("--log", required=True)
    p.add_argument("--user", default="nobody")
    p.add_argument("program", nargs=argparse.REMAINDER)
    p.set_defaults(func=cmd_finger_wrap)

    p = sub.add_parser("probe")
    p.add_argument("proto", choices=["tcp", "udp"])
    p.add_argument("addr")
    p.add_argument("port", type=int)
    p.add_argument("--send", default="", help="payload, with backslash escapes")
    p.add_argument("--timeout", type=float, default=2.0)
    p.add_argument("--first", action="store_true", help="TCP: stop at the first bytes received")
    p.set_defaults(func=cmd_probe)

    p = sub.add_parser("sntp")
    p.add_argument("addr")
    p.add_argument("--port", type=int, default=123)
    p.add_argument("--timeout", type=float, default=2.0)
    p.set_defaults(func=cmd_sntp)

    args = parser.parse_args()
    if args.command == "finger-wrap":
        if args.program[:1] == ["--"]:
            args.program = args.program[1:]
        if not args.program:
            parser.error("finger-wrap: the program to run is missing")
    sys.exit(args.func(args) or 0)


if __name__ == "__main__":
    main()
