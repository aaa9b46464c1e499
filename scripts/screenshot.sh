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
# For pictures of a dialog (manual-screenshots.sh sets these):
#   SHOT_COMMAND  the menu text of a command to run after start-up ("Com Ports"); the
#                 program runs it when VANTOR_SCREENSHOT_COMMAND names it
#   SHOT_WINDOW   the title of the window to photograph instead of the whole screen
#   SHOT_SETTINGS further lines of the temporary settings file (e.g. a [Ports] section)
#   SHOT_ANSWER   a key (xdotool's name, e.g. Return) pressed every two seconds until the
#                 window SHOT_WINDOW is shown: it answers the questions on the way with
#                 their default button (needs xdotool)
#
# Debian packages: xvfb and xauth (xvfb-run), x11-utils (xwininfo), and imagemagick
# (import; or x11-apps for xwd together with imagemagick's convert).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${VANTOR_BIN:-$top/build/bin}
# shellcheck source=scripts/screenshot-common.sh
. "$top/scripts/screenshot-common.sh"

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
    recording=$(demo_recording "$bin" "$work")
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
${SHOT_SETTINGS:-}
EOF
if [ -n "${SHOT_COMMAND:-}" ]; then export VANTOR_SCREENSHOT_COMMAND=$SHOT_COMMAND; fi

"$bin/vantor" "$recording" >"$work/vantor.log" 2>&1 &
app_pid=$!
trap 'kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true' EXIT

title=${SHOT_WINDOW:-}
shown=0
tries=0
for _ in $(seq 1 300); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "screenshot: vantor ended before its window was shown:" >&2
    cat "$work/vantor.log" >&2
    exit 1
  fi
  if [ -n "$title" ]; then
    if window_id "$title" >/dev/null; then shown=1; break; fi
    if [ -n "${SHOT_ANSWER:-}" ] && [ $((++tries % 20)) = 0 ]; then
      xdotool key "$SHOT_ANSWER" || true
    fi
  elif xwininfo -root -tree 2>/dev/null | grep -q '"Vantor'; then
    shown=1
    break
  fi
  sleep 0.1
done
if [ "$shown" != 1 ]; then
  echo "screenshot: no window \"${title:-Vantor}\" after 30 s" >&2
  cat "$work/vantor.log" >&2
  exit 1
fi
sleep 1.5  # the views paint after the window maps

if [ -n "$title" ]; then
  capture_window "$out" "$(window_id "$title")"
else
  capture_window "$out"
fi
