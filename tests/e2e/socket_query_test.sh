#!/usr/bin/env bash
# The socket query base end to end: line ends as servers send them (a, CR, b, LF, CR, c shows three
# lines), a server that closes at once, binary bytes with a zero byte, a name that cannot be
# resolved, and a composed query too long for the out buffer, which is refused rather than cut.
# A small responder of this test's own serves on 127.0.0.60; in.fingerd comes from the peers.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start finger || exit 1

addr=127.0.0.60
"$PEER_PYTHON" - "$addr" >"$VX_DIR/responder.log" 2>&1 <<'PY' &
import socket, sys, threading
replies = {7901: b"a\rb\n\rc", 7902: None, 7903: b"x\0y\x01\xff\r\nend\r\n"}
def serve(port, reply):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((sys.argv[1], port))
    s.listen(8)
    while True:
        c, _ = s.accept()
        if reply is not None:
            c.recv(4096)
            c.sendall(reply)
        c.close()
for port, reply in replies.items():
    threading.Thread(target=serve, args=(port, reply), daemon=True).start()
print("ready", flush=True)
threading.Event().wait()
PY
responder=$!
trap 'kill $responder 2>/dev/null; wait $responder 2>/dev/null; peer_stop_all; vx_cleanup' EXIT
vx_until 10 grep -q ready "$VX_DIR/responder.log"

vx_reg_reset
run_to_file lines.txt "Client=QoD?Server=$addr:7901,$addr:7902,$addr:7903,vantorix-nowhere.invalid"
check "run ended (rc $RUN_RC)" test "$RUN_RC" = 0
out=$(body lines.txt)
expected=$(printf '%s\n' "Server: $addr:7901,$addr:7902,$addr:7903,vantorix-nowhere.invalid" "" \
  "#Querying server $addr:7901" a b c "" \
  "#Querying server $addr:7902" "" \
  "#Querying server $addr:7903")
check "a, CR, b, LF, CR, c: three lines; an immediate close: nothing" \
  test "$(head -n 10 <<<"$out")" = "$expected"
check "binary bytes: the zero byte is shown as U+FFFD, the others as sent" \
  test "$(sed -n 11p <<<"$out" | od -An -tx1 | tr -d ' \n')" = "78efbfbd7901ff0a"
check "the line after them" test "$(sed -n 12p <<<"$out")" = end
check "an unknown name is reported in the file" \
  grep -q "^Windows Socket Error:$" <(sed -n '/#Querying server vantorix-nowhere.invalid:17/,$p' <<<"$out")
check "CR LF line ends" crlf_only lines.txt

# 514 bytes and CR LF fill the out buffer exactly; one byte more is refused before anything is sent.
q514=$(printf 'u%.0s' $(seq 1 514))
: >"$PEER_FINGER_REQUESTS"
run_to_file fits.txt "Client=Finger?Server=$PEER_FINGER_ADDR?Query=$q514"
check "a 516-byte request is sent (rc $RUN_RC)" test "$(wc -c <"$PEER_FINGER_REQUESTS")" = 516
: >"$PEER_FINGER_REQUESTS"
run_to_file long.txt "Client=Finger?Server=$PEER_FINGER_ADDR?Query=${q514}v"
check "run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "the over-long query is refused with a clear line" \
  grep -q "^The query is too long to send: 517 bytes with its line end, at most 516 fit$" <(body long.txt)
sleep 0.5
check "nothing of it was sent" bash -c '! grep -q u "$0"' "$PEER_FINGER_REQUESTS"
vx_done
