# Helpers of the Time client's end-to-end tests (time_test.sh, time_bad_test.sh): source after
# lib.sh and query_lib.sh, once the peers run.
bad() { _peer_badtime_addr "$1"; }

# The lines of results file NAME under the session header of ADDR:PORT, up to the next header.
section() {
  body "$1" | awk -v h="#Querying server $2" '$0 == h { on = 1; next } /^#Querying server / { on = 0 } on'
}
# The UTC seconds of every clock change the program asked for since the trace was emptied.
clock_targets() {
  tr -d '\r' <"$VX_DIR/Vantorix.trace" 2>/dev/null | sed -nE 's/.*SetLocalTime .* UTC ([0-9]+)\.[0-9]+ s, error ([0-9]+).*/\1 \2/p'
}
clear_trace() { rm -f "$VX_DIR/Vantorix.trace"; }
# Succeeds when $1 is within $3 seconds of $2.
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }
# When results file NAME was last written (seconds since 1970).
written() { stat -c %Y "$VX_DIR/$1"; }
# The "Server Date & Time" line of file NAME is within 3 s of the moment the file was written
# (Wine's local zone is the host's).
server_time_is_now() {
  "$PEER_PYTHON" - "$VX_DIR/$1" <<'PY'
import re, sys, time
text = open(sys.argv[1], encoding="utf-8", newline="").read()
m = re.search(r"^Server Date & Time: (.*)\r$", text, re.M)
t = time.mktime(time.strptime(m.group(1), "%A, %B %d, %Y, %H:%M:%S")) if m else 0
import os
written = os.path.getmtime(sys.argv[1])
sys.exit(0 if abs(written - t) < 3 else 1)
PY
}

