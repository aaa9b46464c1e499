#!/usr/bin/env bash
# Takes a screenshot of Vantor showing a recording, on a virtual X server.
#
#   scripts/screenshot.sh [RECORDING.vtd] [OUT.png]
#
# Without a recording the demonstration recording "democdu.vtd" is shown when one is
# found beside the program (bin/../share/vantor) or in the App Directory; otherwise a
# recording is read from the emulated collection unit (vantor-emu) first. OUT defaults
# to vantor-screenshot.png in the current folder. VANTOR_BIN (default build/bin) names
# the folder of the programs.
#
# The program runs with its own temporary settings and folders, so the user's settings
# are neither used nor changed.
#
# Debian packages: xvfb and xauth (xvfb-run), x11-utils (xwininfo), and imagemagick
# (import; or x11-apps for xwd together with imagemagick's convert).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${VANTOR_BIN:-$top/build/bin}

if [ "${1:-}" != "--inside-x" ]; then
  recording=${1:-}
  out=${2:-$PWD/vantor-screenshot.png}
  case "$out" in /*) ;; *) out=$PWD/$out ;; esac
  for tool in xvfb-run xwininfo; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
  done
  [ -x "$bin/vantor" ] || { echo "screenshot: $bin/vantor not built" >&2; exit 1; }

  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  if [ -z "$recording" ]; then
    for candidate in "$bin/../share/vantor/democdu.vtd" \
                     "${XDG_DATA_HOME:-$HOME/.local/share}/Brackwater/Vantor/democdu.vtd"; do
      if [ -f "$candidate" ]; then recording=$candidate; break; fi
    done
  fi
  if [ -z "$recording" ]; then
    # No demonstration recording: read one from the emulated collection unit.
    coproc EMU { exec "$bin/vantor-emu" cu --records 200; }
    # shellcheck disable=SC2153  # EMU_PID is set by coproc
    emu_pid=$EMU_PID
    if ! read -r -t 10 pty <&"${EMU[0]}" || [ -z "$pty" ]; then
      echo "screenshot: the emulated collection unit did not start" >&2
      kill "$emu_pid" 2>/dev/null || true
      exit 1
    fi
    recording=$("$bin/vantor-cli" read-cu --port "$pty" --out "$work" --yes)
    kill "$emu_pid" 2>/dev/null || true
    wait "$emu_pid" 2>/dev/null || true
  fi
  [ -f "$recording" ] || { echo "screenshot: no recording $recording" >&2; exit 1; }
  case "$recording" in /*) ;; *) recording=$PWD/$recording ;; esac

  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside-x "$recording" "$out" "$work"
  echo "$out"
  exit 0
fi

# --- on the virtual X server --------------------------------------------------------
recording=$2
out=$3
work=$4
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Brackwater" "$XDG_DATA_HOME"
# A collection unit is installed, so the first-start questions do not cover the window;
# the window fills most of the screen.
cat >"$XDG_CONFIG_HOME/Brackwater/Vantor.ini" <<EOF
[Options]
Recorder%20Types=32
Data%20Directory=$work
Window%20Left=0
Window%20Top=0
Window%20Right=1200
Window%20Bottom=760
EOF

"$bin/vantor" "$recording" >"$work/vantor.log" 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true' EXIT

shown=0
for _ in $(seq 1 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "screenshot: vantor ended before its window was shown:" >&2
    cat "$work/vantor.log" >&2
    exit 1
  fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"Vantor'; then shown=1; break; fi
  sleep 0.1
done
[ "$shown" = 1 ] || { echo "screenshot: no Vantor window after 10 s" >&2; exit 1; }
sleep 1.5  # the views paint after the window maps

if command -v import >/dev/null; then
  import -window root "$out"
elif command -v xwd >/dev/null && command -v convert >/dev/null; then
  xwd -root -silent | convert xwd:- "png:$out"
else
  echo "screenshot: neither import nor xwd with convert is installed" >&2
  exit 1
fi
