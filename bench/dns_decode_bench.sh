#!/usr/bin/env bash
# Instructions per decoded DNS reply under callgrind: the program's codec against Debian's ldns on
# the same real replies (fuzz/corpus/dns/captured_*.bin, captured from the test server). Two
# measures: the parse alone, and the parse plus the text each shows. Reports; never fails on a
# figure. Needs valgrind and libldns-dev (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++20 -I"$root/src" -o "$work/ours" "$root/bench/dns_decode/ours.cpp" \
  "$root"/src/query/core/Dns{Message,Text,Types,Query}.cpp "$root/src/platform/Text.cpp"
gcc -O2 -o "$work/ldns" "$root/bench/dns_decode/ldns.c" -lldns
all=("$root"/fuzz/corpus/dns/captured_*.bin)
# Both codecs get the same work: a reply either side cannot parse is left out of both runs (the
# per-message division counts only what both decode).
refused=$({ "$work/ours" check 0 "${all[@]}"; "$work/ldns" check 0 "${all[@]}"; } | sort -u)
files=()
for f in "${all[@]}"; do grep -qxF "$f" <<<"$refused" || files+=("$f"); done
[ "${#files[@]}" -gt 0 ] || { echo "no reply both codecs parse"; exit 1; }
[ -n "$refused" ] && echo "left out (one codec cannot parse them): $(wc -l <<<"$refused") of ${#all[@]} replies"
loops=200

# instructions PROGRAM MODE LOOPS: total instructions callgrind counts for one run.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$work/$1" "$2" "$3" "${files[@]}" \
    >/dev/null 2>"$work/cg.log"
  sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$work/cg.log"
}
# per_message PROGRAM MODE: instructions per message, start-up and file reading subtracted.
per_message() {
  local base full
  base=$(instructions "$1" "$2" 0)
  full=$(instructions "$1" "$2" "$loops")
  echo $(((full - base) / (loops * ${#files[@]})))
}

echo "DNS reply decoding, ${#files[@]} real replies, instructions per message (callgrind):"
for mode in parse text; do
  ours=$(per_message ours "$mode")
  theirs=$(per_message ldns "$mode")
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')
  printf '  %-5s Vantorix %8d   ldns %8d   ratio %s\n' "$mode" "$ours" "$theirs" "$ratio"
done
