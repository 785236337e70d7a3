#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under Wine.
# Arguments, if any, are Vantorix's own command line (for example "Client=Ping?Address=127.0.0.1"),
# which it runs as an unattended second start would. It runs as a user's program, from a folder
# that lasts between starts (scripts/run-vantorix.sh: ~/Vantorix, or VANTORIX_HOME).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target Vantorix
exec bash scripts/run-vantorix.sh "$@"
