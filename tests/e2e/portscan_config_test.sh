#!/usr/bin/env bash
# Crash safety of "PortScanner.dat": a process that rewrites the file the way the configuration
# page does is killed at random moments; every time the file is whole, either the old or the new
# content, never a mix or a stump.
. "$(dirname "$0")/lib.sh"

dat="$VX_DIR/PortScanner.dat"
# The kill moments come from a printed seed: VX_KILL_SEED repeats a failing run's moments.
RANDOM=${VX_KILL_SEED:=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
echo "kill moments: seed $VX_KILL_SEED (VX_KILL_SEED)"
for i in $(seq 1 8); do
  rm -f "$VX_DIR/writer.out"
  "$VX_WINE" "$VX_BIN/vxconfigwrite.exe" "$(vx_winpath PortScanner.dat)" >"$VX_DIR/writer.out" 2>&1 &
  writer=$!
  for _ in $(seq 1 200); do grep -q writing "$VX_DIR/writer.out" 2>/dev/null && break; sleep 0.05; done
  delay="0.$((RANDOM % 9 + 1))"
  sleep "$delay"
  kill -KILL "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
  if cmp -s "$dat" "$dat.a" || cmp -s "$dat" "$dat.b"; then whole=1; else whole=0; fi
  check "killed writer $i after ${delay} s ($(grep -c . "$VX_DIR/writer.out") lines of output): the file is the old or the new one" test "$whole" = 1
done
vx_done
