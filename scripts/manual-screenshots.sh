#!/usr/bin/env bash
# Takes the pictures of the manual (share/help/images/*.png) from the built program, on a
# virtual X server, with its own temporary settings: the main window on the
# demonstration recording, and the dialogs a user would rather look at than read about.
#
#   scripts/manual-screenshots.sh [OUT-FOLDER]
#
# OUT-FOLDER defaults to share/help/images. Rerun it after a change to a window to bring
# the pictures up to date. Each dialog is opened by the program itself: the screenshot
# mode of the program (the VANTOR_SCREENSHOT_COMMAND environment variable) runs the
# named menu command after start-up, and screenshot.sh photographs the window with the
# given title. The pictures are made small for the manual: at most 800 pixels wide, with
# a palette of 256 colours.
#
# Debian packages: those of screenshot.sh (xvfb, xauth, x11-utils, imagemagick) and
# xdotool.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${VANTOR_BIN:-$top/build/bin}
out=${1:-$top/share/help/images}
# shellcheck source=scripts/screenshot-common.sh
. "$top/scripts/screenshot-common.sh"

for tool in convert xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "manual-screenshots: $tool is missing" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One recording for every picture.
recording=$(demo_recording "$bin" "$work")

# The collection unit's set-up reads the built-in emulated unit first.
emulated_cu='[Ports]
COM1=emulated-cu'

# picture FILE COMMAND WINDOW [SETTINGS [ANSWER]]: the window with the title WINDOW after
# the menu command COMMAND (none: the main window), as FILE in the output folder; ANSWER
# is the key that answers the questions before the window (see screenshot.sh).
picture() {
  local file=$1 command=$2 window=$3 settings=${4:-} answer=${5:-}
  local raw=$work/raw-$file
  local attempt
  # A second try: a virtual X server started beside another one can lose its display.
  for attempt in 1 2; do
    rm -f "$raw"
    SHOT_COMMAND=$command SHOT_WINDOW=$window SHOT_SETTINGS=$settings SHOT_ANSWER=$answer \
      "$top/scripts/screenshot.sh" "$recording" "$raw" >/dev/null && [ -f "$raw" ] && break
  done
  [ -f "$raw" ] || return 1
  if [ -z "$window" ]; then
    # The main window fills the top left of the screen (see screenshot.sh).
    convert "$raw" -crop 1200x760+0+0 +repage "$raw" || return 1
  fi
  convert "$raw" -resize '800x>' -colors 256 "PNG8:$out/$file" || return 1
  echo "$out/$file"
}

picture main-window.png "" ""
picture communications.png "Com Ports" "Communications Setup"
picture channel-selection.png "Select Channels" "VANTOR Channel Selection"
picture graph-scaling.png "ScaLing" "Graph Scaling"
picture alarms.png "Alarms" "Alarms"
picture automatic-reading.png "Automatic Reading" "Automatic Reading Setup"
# Before the sheet: the PC's time and the unit to contact, both taken as offered.
picture setup-general.png "Set Up Collection Unit" "Set Up Collection Unit" "$emulated_cu" Return
# The summary window, where the program has one.
if ! picture summary.png "Summary" "Summary: Zone 1" 2>"$work/summary.log"; then
  echo "manual-screenshots: no summary window to photograph" >&2
fi
