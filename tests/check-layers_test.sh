#!/usr/bin/env bash
# The layering check fails on an include against the layers, naming file and line, and passes a
# tree whose includes all go the allowed way. Each case is a tiny tree of its own.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check.sh"
script=$here/../scripts/check-layers.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# tree NAME FILE LINE...: a tree holding FILE (below src/) with the given lines, and every header
# any of the cases names, so that only the direction can be wrong.
tree() {
  local dir=$tmp/$1 file=$2
  shift 2
  mkdir -p "$dir/src/$(dirname "$file")"
  printf '%s\n' "$@" >"$dir/src/$file"
  echo "$dir/src"
}

# expect_failure NAME OUTPUT_PATTERN FILE LINE...
expect_failure() {
  local name=$1 pattern=$2 src out
  shift 2
  src=$(tree "$name" "$@")
  out=$(bash "$script" "$src")
  local rc=$?
  check "$name: fails" test "$rc" -ne 0
  check "$name: names file and line ($pattern)" grep -qF -- "$pattern" <<<"$out"
}

# expect_success NAME FILE LINE...
expect_success() {
  local name=$1 src
  shift
  src=$(tree "$name" "$@")
  check "$name: passes" bash "$script" "$src"
}

expect_failure "clientframe includes app" "clientframe/SDIView.cpp:2:" \
  clientframe/SDIView.cpp '// view' '#include "app/Vantorix.h"'
expect_failure "a core includes a Win32 layer" "query/core/Dns.cpp:3:" \
  query/core/Dns.cpp '#include "platform/Text.h"' '' '#include "framework/Utf.h"'
expect_failure "platform includes a core" "platform/Text.cpp:1:" \
  platform/Text.cpp '#include "app/core/CommandLine.h"'
expect_failure "framework includes a subsystem" "framework/Window.cpp:1:" \
  framework/Window.cpp '#include "clientframe/SDIView.h"'
expect_failure "one client includes another" "icmp/PingView.cpp:2:" \
  icmp/PingView.cpp '#include "clientframe/SDIView.h"' '#include "query/SocketView.h"'
expect_failure "toolbars include the client frame" "toolbars/Bars.cpp:1:" \
  toolbars/Bars.cpp '#include "clientframe/SDIFrame.h"'
expect_failure "portable code includes the resource ids" "icmp/core/Rules.cpp:1:" \
  icmp/core/Rules.cpp '#include "resource.h"'
expect_failure "portable code includes a Win32 header" "platform/Clock.cpp:3:" \
  platform/Clock.cpp '#include "platform/Clock.h"' '#ifdef _WIN32' '#include <Windows.h>' '#endif'
expect_failure "the rewrite's exception is that file's alone" "scheduler/core/TaskStore.cpp:1:" \
  scheduler/core/TaskStore.cpp '#include <windows.h>'
expect_failure "a folder without a place in the table" "newthing/X.cpp:1:" \
  newthing/X.cpp '#include "platform/Text.h"'

expect_success "a client includes the layers below it" \
  query/FingerView.cpp '#include "resource.h"' '#include "query/core/TextClients.h"' \
  '#include "clientframe/SDIView.h"' '#include "clientframe/core/ClientKinds.h"' \
  '#include "framework/Utf.h"' '#include "platform/Text.h"' '#include <windows.h>' '#include "FingerView.h"'
expect_success "the top includes anything" \
  app/ViewFactory.cpp '#include "icmp/PingView.h"' '#include "query/FingerView.h"'
expect_success "the one whole-file rewrite keeps its Windows half" \
  platform/FileRewrite.cpp '#include "platform/FileSystem.h"' '#ifdef _WIN32' '#include <windows.h>' '#else' \
  '#include <unistd.h>' '#endif'
check_done
