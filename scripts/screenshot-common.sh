# Shared by screenshot.sh and manual-screenshots.sh (sourced, not run).
#
# demo_recording BIN WORK: prints the path of a recording to show: the demonstration
# recording "democdu.vtd" when one is found beside the program (BIN/../share/vantor) or
# in the App Directory; otherwise one read from the emulated collection unit
# (vantor-emu) into the folder WORK.
demo_recording() {
  local bin=$1 work=$2 candidate pty emu_pid
  for candidate in "$bin/../share/vantor/democdu.vtd" \
                   "${XDG_DATA_HOME:-$HOME/.local/share}/Brackwater/Vantor/democdu.vtd"; do
    if [ -f "$candidate" ]; then echo "$candidate"; return 0; fi
  done
  coproc EMU { exec "$bin/vantor-emu" cu --records 200; }
  # shellcheck disable=SC2153  # EMU_PID is set by coproc
  emu_pid=$EMU_PID
  if ! read -r -t 10 pty <&"${EMU[0]}" || [ -z "$pty" ]; then
    echo "screenshot: the emulated collection unit did not start" >&2
    kill "$emu_pid" 2>/dev/null || true
    return 1
  fi
  "$bin/vantor-cli" read-cu --port "$pty" --out "$work" --yes
  kill "$emu_pid" 2>/dev/null || true
  wait "$emu_pid" 2>/dev/null || true
}

# capture_window OUT [WINDOW-ID]: writes a picture of the window (the whole screen
# without an id) to OUT.
capture_window() {
  local out=$1 id=${2:-root}
  if command -v import >/dev/null; then
    import -window "$id" "$out"
  elif command -v xwd >/dev/null && command -v convert >/dev/null; then
    if [ "$id" = root ]; then xwd -root -silent; else xwd -id "$id" -silent; fi |
      convert xwd:- "png:$out"
  else
    echo "screenshot: neither import nor xwd with convert is installed" >&2
    return 1
  fi
}

# window_id TITLE: the id of the shown window with exactly that title; fails when there
# is none.
window_id() {
  xwininfo -name "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' |
    grep .
}
