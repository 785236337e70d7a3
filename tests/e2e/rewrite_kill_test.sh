#!/bin/bash
# Crash safety of what the program rewrites: a writer that rewrites a stored file (or the stored
# mail accounts) the way the program does is killed at random moments; every time the result is
# whole: the old or the new content, never a mix or a stump, and no account is ever lost.
. "$(dirname "$0")/lib.sh"

# The kill moments come from a printed seed: VX_KILL_SEED repeats a failing run's moments.
RANDOM=${VX_KILL_SEED:=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
echo "kill moments: seed $VX_KILL_SEED (VX_KILL_SEED)"

# start_and_kill ARGS...: starts the writer, waits until it is rewriting, kills it a random moment
# later; sets $delay.
start_and_kill() {
  rm -f "$VX_DIR/writer.out"
  "$VX_WINE" "$VX_BIN/vxconfigwrite.exe" "$@" >"$VX_DIR/writer.out" 2>&1 &
  local writer=$!
  vx_until 10 grep -q writing "$VX_DIR/writer.out" || echo "the writer did not start: $(cat "$VX_DIR/writer.out")"
  delay="0.$((RANDOM % 9 + 1))"
  sleep "$delay"
  kill -KILL "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
}

# A stored file, as the PortScanner configuration page and "Mark Mail Read" write them.
for form in "PortScanner.dat" "--notified MailChecker.dat"; do
  set -- $form
  file=${!#}
  for i in $(seq 1 6); do
    if [ $# = 2 ]; then start_and_kill "$1" "$(vx_winpath "$file")"; else start_and_kill "$(vx_winpath "$file")"; fi
    dat="$VX_DIR/$file"
    if cmp -s "$dat" "$dat.a" || cmp -s "$dat" "$dat.b"; then whole=1; else whole=0; fi
    check "$file: killed writer $i after ${delay} s: the file is the old or the new one" test "$whole" = 1
  done
done

# The mail accounts live in the settings store, one value per account and a count: a save cut short
# may leave some accounts in their old form and some in their new one, but every account is there,
# once, each in one of its two forms.
for i in $(seq 1 6); do
  start_and_kill --accounts
  shown=$("$VX_WINE" "$VX_BIN/vxconfigwrite.exe" --show-accounts 2>&1 | tr -d '\r')
  bad=0
  for n in $(seq 0 11); do
    a="account$n|$((n % 2))|pop-a$n.test" b="account$n|$(((n + 1) % 2))|pop-b$n.test"
    [ "$(grep -cx -e "$a" -e "$b" <<<"$shown")" = 1 ] || bad=1
  done
  [ "$(grep -c . <<<"$shown")" = 12 ] || bad=1
  [ "$bad" = 0 ] || echo "$shown"
  check "accounts: killed writer $i after ${delay} s: all 12 accounts are there, each old or new" test "$bad" = 0
done
vx_done
