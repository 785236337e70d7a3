#!/usr/bin/env bash
# Fails, naming file and line, when a source file includes a header of a layer it may not use.
# The allowed directions are the table below, and only there (DESIGN.md §2 explains them):
# a folder of src/ may include its own headers and those of the folders listed after it.
# "X/core" names the portable core of subsystem X. A folder missing from the table fails too, so
# that a new folder gets its place in the layers before its first include.
#
# Usage: scripts/check-layers.sh [SRC_DIR]   (default: src/ beside this script)
set -uo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# folder: the folders it may include besides itself.
read -r -d '' layers <<'TABLE'
platform:
framework: platform
clientframe/core: platform
toolbars/core: clientframe/core platform
toolbars: toolbars/core clientframe/core framework platform
clientframe: clientframe/core toolbars toolbars/core framework platform
icmp/core: clientframe/core platform
query/core: clientframe/core platform
portscanner/core: clientframe/core platform
mailchecker/core: clientframe/core platform
scheduler/core: query/core mailchecker/core clientframe/core platform
icmp: icmp/core clientframe clientframe/core framework platform
query: query/core clientframe clientframe/core framework platform
portscanner: portscanner/core clientframe clientframe/core framework platform
mailchecker: mailchecker/core query query/core clientframe clientframe/core framework platform
scheduler: scheduler/core clientframe clientframe/core framework platform
options/core: query/core clientframe/core platform
options: options/core query query/core portscanner portscanner/core mailchecker mailchecker/core clientframe clientframe/core framework platform
app/core: clientframe/core icmp/core query/core portscanner/core mailchecker/core scheduler/core options/core platform
app: *
TABLE

# Portable code (platform/ and every core/) includes no Win32 header. The one exception, by file
# and header: the durable steps of the one whole-file rewrite (flush to the disk, rename with
# replace and write-through) are the system's own calls, and the cores that rewrite files
# (scheduler, mail, settings upgrade) reach them through platform/, which is all they may include.
# That file keeps the Windows half behind _WIN32 beside the POSIX half the native build compiles.
win32_headers='windows.h winsock.h winsock2.h ws2tcpip.h mswsock.h iphlpapi.h icmpapi.h snmp.h
  commctrl.h commdlg.h richedit.h shellapi.h shlobj.h shlwapi.h objbase.h ole2.h prsht.h
  process.h io.h direct.h tchar.h windowsx.h mmsystem.h winternl.h'
read -r -d '' win32_exceptions <<'EXCEPTIONS'
platform/FileRewrite.cpp windows.h
EXCEPTIONS

declare -A allowed
while IFS=: read -r folder list; do
  list=${list#"${list%%[![:space:]]*}"}
  [ -n "$folder" ] && allowed[$folder]=" $folder $list "
done <<<"$layers"

# The layer of a path below src/: "query/core" for query/core/DnsText.h, "query" for query/X.h.
layer_of() {
  local rel=$1
  case $rel in
    */core/*) echo "${rel%%/core/*}/core" ;;
    */*) echo "${rel%%/*}" ;;
    *) echo "" ;;
  esac
}

failures=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  from=$(layer_of "$rel")
  [ -z "$from" ] && continue
  rules=${allowed[$from]-}
  if [ -z "$rules" ]; then
    echo "$rel:1: folder '$from' has no place in the layer table of scripts/check-layers.sh"
    failures=$((failures + 1))
    continue
  fi
  [ "$rules" = " $from * " ] && continue
  # Quoted includes with a folder name the headers of src/; "resource.h" and <system> headers are
  # the Win32 layers' own business, but the portable layers may not have them.
  if [[ $from == platform || $from == */core ]]; then
    while IFS=: read -r line header; do
      header=${header,,}
      [[ " $(echo $win32_headers) " == *" $header "* ]] || continue
      grep -qxF "$rel $header" <<<"$win32_exceptions" && continue
      echo "$rel:$line: portable code includes <$header>"
      failures=$((failures + 1))
    done < <(awk '/^[ \t]*#[ \t]*include[ \t]*</ { split($0, part, "[<>]"); print FNR ":" part[2] }' "$file")
  fi
  while IFS=: read -r line target; do
    if [[ $target != */* ]]; then
      if [[ $from == platform || $from == */core ]] && [[ $target == resource.h ]]; then
        echo "$rel:$line: portable code includes \"$target\""
        failures=$((failures + 1))
      fi
      continue
    fi
    to=$(layer_of "$target")
    if [[ $rules != *" $to "* ]]; then
      echo "$rel:$line: '$from' may not include \"$target\" (layer '$to')"
      failures=$((failures + 1))
    fi
  done < <(awk '/^[ \t]*#[ \t]*include[ \t]*"/ { split($0, part, "\""); print FNR ":" part[2] }' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) cross the layers the wrong way"
  exit 1
fi
echo "check-layers: every include follows the layers"
