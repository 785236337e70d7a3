#!/usr/bin/env python3
"""A hostile DNS responder for the NSLookUp tests: it answers every query over UDP and TCP with a
message crafted by the first label of the query name, so a test picks the fault by the name it asks
for (loop.bad.test, past.bad.test, ...). Logs every request. Standard library only.

  loop       the answer's owner name is a compression pointer to itself (a pointer loop)
  past       the owner name points beyond the message end
  cut        the answer's RDLENGTH runs past the message end (a record cut short)
  badlen     an A record with five data bytes
  label      a length byte of 0x40 (neither a label nor a pointer)
  huge       ANCOUNT 65535 with one record in the message
  wrongid    first a reply with another ID (address 127.0.0.66), 0.3 s later the right one
             (127.0.0.1)
  onlywrong  replies with other IDs only
  short      first five bytes of junk, then the right reply
  tc         over UDP an empty answer with TC set; over TCP the answer 127.0.0.2
  split      over TCP the reply in three pieces, 0.2 s apart
  anything else: the answer 127.0.0.1
"""

import argparse
import datetime
import socket
import struct
import sys
import threading
import time

_lock = threading.Lock()
_log = None


def log(fmt, *args):
    line = "%s %s\n" % (datetime.datetime.now().strftime("%H:%M:%S.%f")[:-3], fmt % args)
    with _lock:
        (_log or sys.stderr).write(line)
        (_log or sys.stderr).flush()


def parse_query(data):
    """ID, the question's bytes and the name's first label (lower case), or None."""
    if len(data) < 12:
        return None
    qid = struct.unpack(">H", data[:2])[0]
    pos, labels = 12, []
    while pos < len(data) and data[pos] != 0 and len(labels) < 128:
        n = data[pos]
        if n & 0xC0:
            return None
        labels.append(data[pos + 1:pos + 1 + n].decode("ascii", "replace"))
        pos += 1 + n
    question = data[12:pos + 5]
    return qid, question, (labels[0].lower() if labels else "")


def header(qid, flags, an, ns=0, ar=0, qd=1):
    return struct.pack(">HHHHHH", qid, flags, qd, an, ns, ar)


def a_record(address, owner=b"\xc0\x0c", rdata=None):
    rdata = socket.inet_aton(address) if rdata is None else rdata
    return owner + struct.pack(">HHIH", 1, 1, 3600, len(rdata)) + rdata


RESPONSE = 0x8400  # QR, AA


def answers(kind, qid, question, tcp):
    """The messages to send, each with the delay before it."""
    ok = lambda addr: header(qid, RESPONSE, 1) + question + a_record(addr)
    start = 12 + len(question)  # where the answer begins
    if kind == "loop":
        return [(0, header(qid, RESPONSE, 1) + question + a_record("127.0.0.1", owner=struct.pack(">H", 0xC000 | start)))]
    if kind == "past":
        return [(0, header(qid, RESPONSE, 1) + question + a_record("127.0.0.1", owner=b"\xff\xff"))]
    if kind == "cut":
        m = header(qid, RESPONSE, 1) + question + b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 3600, 100) + b"\x7f\x00"
        return [(0, m)]
    if kind == "badlen":
        return [(0, header(qid, RESPONSE, 1) + question + a_record("", rdata=b"\x7f\x00\x00\x01\x05"))]
    if kind == "label":
        return [(0, header(qid, RESPONSE, 1) + question + a_record("127.0.0.1", owner=b"\x40abc\x00"))]
    if kind == "huge":
        return [(0, header(qid, RESPONSE, 0xFFFF, 0xFFFF, 0xFFFF) + question + a_record("127.0.0.1"))]
    if kind == "wrongid":
        return [(0, header(qid ^ 0x5555, RESPONSE, 1) + question + a_record("127.0.0.66")), (0.3, ok("127.0.0.1"))]
    if kind == "onlywrong":
        return [(0, header(qid ^ 0x5555, RESPONSE, 1) + question + a_record("127.0.0.66")),
                (0.2, header(qid ^ 0x1234, RESPONSE, 1) + question + a_record("127.0.0.67"))]
    if kind == "short":
        return [(0, b"\x00\x01junk"[:5]), (0.2, ok("127.0.0.1"))]
    if kind == "tc":
        return [(0, ok("127.0.0.2"))] if tcp else [(0, header(qid, RESPONSE | 0x0200, 0) + question)]
    return [(0, ok("127.0.0.1"))]


def serve_udp(sock):
    while True:
        data, peer = sock.recvfrom(4096)
        q = parse_query(data)
        if not q:
            log("udp from %s:%d unreadable %r", peer[0], peer[1], data)
            continue
        qid, question, kind = q
        log("udp from %s:%d id %d kind %s", peer[0], peer[1], qid, kind)

        def reply(items=answers(kind, qid, question, False), peer=peer):
            for delay, message in items:
                time.sleep(delay)
                sock.sendto(message, peer)
        threading.Thread(target=reply, daemon=True).start()


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def serve_tcp_conn(conn, peer):
    with conn:
        conn.settimeout(30)
        try:
            size = read_exact(conn, 2)
            data = size and read_exact(conn, struct.unpack(">H", size)[0])
            q = data and parse_query(data)
            if not q:
                log("tcp from %s:%d unreadable", peer[0], peer[1])
                return
            qid, question, kind = q
            log("tcp from %s:%d id %d kind %s", peer[0], peer[1], qid, kind)
            if kind == "mute":  # closes without a byte
                return
            if kind in ("half", "stall"):  # half a reply, then a close (or a long pause)
                message = answers(kind, qid, question, True)[0][1]
                framed = struct.pack(">H", len(message)) + message
                conn.sendall(framed[:len(framed) // 2])
                if kind == "stall":
                    time.sleep(20)
                return
            for delay, message in answers(kind, qid, question, True):
                time.sleep(delay)
                framed = struct.pack(">H", len(message)) + message
                if kind == "split":
                    third = max(1, len(framed) // 3)
                    for i in range(0, len(framed), third):
                        conn.sendall(framed[i:i + third])
                        time.sleep(0.2)
                else:
                    conn.sendall(framed)
            time.sleep(0.2)
        except OSError as e:
            log("tcp from %s:%d error %s", peer[0], peer[1], e)


def serve_tcp(sock):
    while True:
        conn, peer = sock.accept()
        threading.Thread(target=serve_tcp_conn, args=(conn, peer), daemon=True).start()


def main():
    global _log
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--addr", required=True)
    p.add_argument("--port", type=int, default=53)
    p.add_argument("--log")
    args = p.parse_args()
    if args.log:
        _log = open(args.log, "a", buffering=1, encoding="utf-8")
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind((args.addr, args.port))
    tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    tcp.bind((args.addr, args.port))
    tcp.listen(16)
    threading.Thread(target=serve_udp, args=(udp,), daemon=True).start()
    threading.Thread(target=serve_tcp, args=(tcp,), daemon=True).start()
    log("ready")
    stop = threading.Event()
    import signal
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(3600):
        pass


if __name__ == "__main__":
    main()
