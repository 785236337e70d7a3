# Helpers of the mail checker's end-to-end tests: source after lib.sh and query_lib.sh.

# mail_account N ENABLED NAME HOST PORT USER PASSWORD: stores account N (and nothing else): the
# enabled flag and the five fields, each scrambled (seed 1) by the tests' own code from the
# published rule rather than by the program.
mail_account() {
  local n=$1 v
  shift
  v=$("$PEER_PYTHON" - "$@" <<'PY'
import sys
def scramble(text, seed=1):
    b = text.encode()
    out = ["%02X" % seed]
    acc, prev = len(b) & 0xFF, seed
    for i, c in enumerate(b):
        acc = (acc + prev) & 0xFF
        o = ~((((~i) * i * acc) & 0xFF) ^ c) & 0xFF
        out.append("%02X" % o)
        prev = o
    return "".join(out)
print("|".join([sys.argv[1]] + [scramble(f) for f in sys.argv[2:]]))
PY
) || return 1
  vx_reg_sz MailChecker "Account $n" "$v"
}

# mail_server USER: "number uid size|subject" per message, as the server itself lists them now.
mail_server() {
  "$PEER_PYTHON" - "$PEER_POP3_ADDR" "$1" "$PEER_POP3_PASSWORD" <<'PY'
import poplib, sys
p = poplib.POP3(sys.argv[1], 110, timeout=30)
p.user(sys.argv[2]); p.pass_(sys.argv[3])
uids = dict(l.decode().split() for l in p.uidl()[1])
sizes = dict(l.decode().split() for l in p.list()[1])
for n in sorted(uids, key=int):
    subject = next((l.decode()[9:] for l in p.top(int(n), 0)[1] if l.startswith(b"Subject: ")), "")
    print("%s %s %s|%s" % (n, uids[n], sizes[n], subject))
p.quit()
PY
}

# mail_status NAME: the account's line of the account status file, without CR.
mail_status() { tr -d '\r' <"$VX_DIR/MailChecker.da2" | grep "^$1|"; }
