# Helpers of the NSLookUp end-to-end tests (nslookup_*_test.sh): source
# after lib.sh and query_lib.sh, once the peers run.
DNS=$PEER_DNS_ADDR

# The answer text of results file NAME: what follows the header's blank line, sorted (a server
# may order the records of a set differently each time).
answer() { body "$1" | sed '1,/^$/d' | LC_ALL=C sort; }
sorted() { LC_ALL=C sort; }
# lookup FILE QUERY TYPE [MORE KEYS]: one unattended query of the test server.
lookup() {
  run_to_file "$1" "Client=NSLookUp?Server=${SERVER:-$DNS}?Query=$2?Type Of Search=$3${4:+?$4}"
}
# same FILE EXPECTED: the answer of FILE is EXPECTED (lines, order free).
same() {
  local got want
  got=$(answer "$1")
  want=$(sorted <<<"$2")
  [ "$got" = "$want" ] && return 0
  diff <(echo "$want") <(echo "$got") | head -20
  return 1
}

