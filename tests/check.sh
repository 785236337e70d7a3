# check DESCRIPTION COMMAND...: runs COMMAND and prints "ok: DESCRIPTION" or "FAILED: DESCRIPTION",
# counting failures; check_done ends the script, non-zero when any check failed.
check_failures=0

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    check_failures=$((check_failures + 1))
  fi
}

check_done() {
  [ "$check_failures" -eq 0 ] && exit 0
  echo "$check_failures check(s) failed"
  exit 1
}
