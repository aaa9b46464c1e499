#!/usr/bin/env bash
# The main job: what a user runs vantor-cli for. A collection unit (the stand-in of
# vantor-emu, behind a pseudo-terminal) is read into a new recording in the data
# folder, $XDG_DATA_HOME/Brackwater/Vantor/data (~/.local/share/... without
# XDG_DATA_HOME), and the recording's summary is printed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Brackwater/Vantor/data"
mkdir -p "$data"

"$bin/vantor-cli" --version

# The unit serves until its standard input closes; the first line it prints is the
# terminal to read it on.
coproc EMU { exec "$bin/vantor-emu" cu; }
emu_pid=$EMU_PID
trap 'kill "$emu_pid" 2>/dev/null || true; wait "$emu_pid" 2>/dev/null || true' EXIT
if ! read -r -t 10 pty <&"${EMU[0]}" || [ -z "$pty" ]; then
  echo "main-job: the collection-unit stand-in did not start" >&2
  exit 1
fi

recording=$("$bin/vantor-cli" read-cu --port "$pty" --out "$data" --yes)
"$bin/vantor-cli" info "$recording"

# With a display, the program opens on the recording just read (and keeps running
# after this script ends).
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "main-job: opening $recording in Vantor"
  nohup "$bin/vantor" "$recording" >/dev/null 2>&1 &
fi
