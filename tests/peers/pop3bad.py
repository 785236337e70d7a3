#!/usr/bin/env python3
"""A hostile POP3 responder for the mail checker's tests: it greets and logs in like a server, and
then does what a real server never does. The USER name picks the fault:

  endless    the UIDL reply is one line that never ends (about 12 MB of "x", then silence)
  noterm     the UIDL listing never gets its "." line; the server then stays silent
  flood      the UIDL listing is about 10 MB of lines before its "." line
  close      the connection closes in the middle of the UIDL listing
  notop      two messages are listed, and TOP is refused ("-ERR")
  err-user, err-pass, err-uidl, err-top, err-list, err-quit
             "-ERR" to that command (err-quit: to every QUIT), "+OK" elsewhere
  anything else: two messages ("uid-1", "uid-2") and a normal session

On the second port the greeting itself is "-ERR". Every command received is logged.
"""
import argparse
import socket
import socketserver
import sys
import threading

MESSAGES = {
    1: b"From: Hostile One <one@vantorix.test>\r\nSubject: Bad server one\r\nDate: Wed, 9 Dec 2026 10:00:00 +0000\r\n\r\n",
    2: b"From: Hostile Two <two@vantorix.test>\r\nSubject: Bad server two\r\nDate: Wed, 9 Dec 2026 10:05:00 +0000\r\n\r\n",
}
LOG_LOCK = threading.Lock()


def log(path, text):
    with LOG_LOCK, open(path, "a") as f:
        f.write(text + "\n")


class Handler(socketserver.StreamRequestHandler):
    def send(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def handle(self):
        srv = self.server
        try:
            self.session(srv)
        except OSError:
            pass

    def session(self, srv):
        if srv.err_greeting:
            self.send(b"-ERR not today\r\n")
        else:
            self.send(b"+OK pop3bad ready\r\n")
        fault = ""
        while True:
            line = self.rfile.readline(4096)
            if not line:
                return
            text = line.decode("latin-1").rstrip("\r\n")
            verb, _, arg = text.partition(" ")
            verb = verb.upper()
            log(srv.log_path, "%s:%d %s" % (srv.server_address[0], srv.server_address[1],
                                            "PASS ****" if verb == "PASS" else text))
            if verb == "USER":
                fault = arg
                self.send(b"-ERR no such user\r\n" if fault == "err-user" else b"+OK\r\n")
            elif verb == "PASS":
                self.send(b"-ERR wrong password\r\n" if fault == "err-pass" else b"+OK logged in\r\n")
            elif verb == "UIDL":
                if fault == "err-uidl":
                    self.send(b"-ERR no listing\r\n")
                elif fault == "endless":
                    self.send(b"+OK ")
                    chunk = b"x" * 65536
                    for _ in range(190):
                        self.send(chunk)
                    threading.Event().wait(30)
                    return
                elif fault == "noterm":
                    self.send(b"+OK\r\n1 uid-1\r\n2 uid-2\r\n")
                    threading.Event().wait(60)
                    return
                elif fault == "flood":
                    self.send(b"+OK\r\n")
                    block = b"".join(b"%d flood-identifier-%08d-padding-padding-padding\r\n" % (i, i)
                                     for i in range(1, 1001))
                    for _ in range(180):
                        self.send(block)
                    self.send(b".\r\n")
                elif fault == "close":
                    self.send(b"+OK\r\n1 uid-1\r\n2 ui")
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                else:
                    self.send(b"+OK\r\n1 uid-1\r\n2 uid-2\r\n.\r\n")
            elif verb == "TOP":
                if fault in ("notop", "err-top"):
                    self.send(b"-ERR unknown command\r\n")
                else:
                    n = int(arg.split()[0]) if arg.split() and arg.split()[0].isdigit() else 0
                    self.send(b"+OK\r\n" + MESSAGES.get(n, b"") + b".\r\n")
            elif verb == "LIST":
                if fault == "err-list":
                    self.send(b"-ERR no list\r\n")
                else:
                    self.send(b"+OK %s 120\r\n" % arg.encode())
            elif verb == "QUIT":
                if fault == "err-quit":
                    self.send(b"-ERR will not quit\r\n")
                    continue
                self.send(b"+OK bye\r\n")
                return
            else:
                self.send(b"-ERR unknown command\r\n")


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--addr", required=True)
    ap.add_argument("--port", type=int, default=110)
    ap.add_argument("--err-port", type=int, default=111)
    ap.add_argument("--log", required=True)
    a = ap.parse_args()
    servers = []
    for port, err in ((a.port, False), (a.err_port, True)):
        s = Server((a.addr, port), Handler)
        s.err_greeting = err
        s.log_path = a.log
        servers.append(s)
        threading.Thread(target=s.serve_forever, daemon=True).start()
    log(a.log, "pop3bad on %s ports %d %d ready" % (a.addr, a.port, a.err_port))
    threading.Event().wait()


if __name__ == "__main__":
    sys.exit(main())
