#!/bin/bash
# morvane.exe, the window program, under Wine on Windows' own platform plugin (under Xvfb, no window
# manager), against the simulated board (paced at 9600 baud) on a pseudo-terminal mapped as COM5 in a
# Wine prefix of this test's own. The board holds other prices than the program's data file. The
# operator's Read and then Write are pressed with the mouse:
#   - Read must take the board's answer: the rows and the data file then hold the board's prices,
#     and Write is enabled;
#   - Write must send those prices: the board gets SEND= with them after the READ=, then the
#     verifying READ=; uploads.log holds one line, an upload to COM5 with outcome "ok".
# The serial line's reads complete on the program's thread while its event loop waits, so this is
# where a window program that never takes the board's answers shows: neither step gets anywhere.
#
#   window_under_wine.sh WINDOW_PROGRAM_EXE LINUX_BUILD_DIR QT_WINDOWS_ROOT
#
# The Linux build gives the simulated board and morvane-cli (which puts the board's prices on it
# first). On a failure the work folder, with the board's log and screenshots, is kept and named.
set -uo pipefail

program_exe=$(realpath "$1")
linux_build=$(realpath "$2")
qt_root=$(realpath "$3")
qt_bin=$qt_root/bin
board_sim=$linux_build/tools/board_sim/board_sim
linux_cli=$linux_build/morvane-cli
. "$(dirname "$0")/../../tests/tools/wine_com_ports.sh"
mask_console_lines "$0" "$@"

for f in "$program_exe" "$board_sim" "$linux_cli" "$wine" "$qt_root/plugins/platforms/qwindows.dll"; do
  [ -f "$f" ] || { echo "missing: $f"; exit 1; }
done

work=$(mktemp -d /tmp/morvane-wine-window.XXXXXX)
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WINEQT_QPA_PLATFORM  # the program's own platform: Windows' windows
board_pid=
program_pid=
xvfb_pid=
failed=0

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null
  wine_prefix_stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "$failed" = 0 ]; then
    rm -rf "$work"
  else
    rm -rf "$work/prefix"
    echo "kept for a look: $work (requests.log, the program's folder win/, *.png)"
  fi
}
trap cleanup EXIT

fail() {
  failed=1
  echo "FAIL: $*"
  import -window root "$work/fail.png" 2>/dev/null
  xwininfo -root -tree >"$work/windows.txt" 2>&1
  if [ -f "$work/requests.log" ]; then
    echo "the board received:"
    sed 's/^/  /' "$work/requests.log"
  fi
  exit 1
}

# until SECONDS COMMAND...: polls the command every 0.2 s until it succeeds or the time is up.
until_true() {
  local end=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

# The whole test on an X display of its own (a free number that the server picks itself, so that
# tests that start at once never race for one), started first: Wine's desktop belongs to it throughout.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
display_up() { [ -s "$work/display" ]; }
until_true 30 display_up || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -n 1 "$work/display")"

wine_prefix_start "$work"
start_board_sim "$board_sim" "$work/ports" 5 --pace --log "$work/requests.log"
wine_map_port 5 "$board_pty"
wine_only_our_ports

# The board's prices, put there by the Linux command (rows 9 and 10 are off by default: zeros).
mkdir -p "$work/linux/ports"
ln -s "$board_pty" "$work/linux/ports/COM5"
printf '2.49\r\n2.59\r\n2.99\r\n3.19\r\n1.89\r\n1.95\r\n99.5\r\n2.4\r\n\r\n\r\n' >"$work/linux/Tablo_data.tbl"
"$linux_cli" send --port COM5 --dir "$work/linux" >"$work/seed.out" 2>&1 ||
  fail "the Linux command could not put the prices on the board: $(cat "$work/seed.out")"
seeded=$(wc -l <"$work/requests.log")
board_rows="2.4900,2.5900,2.9900,3.1900,1.8900,1.9500,99.500,2.4000,00000,00000,"
expected_send="SEND=$board_rows;3693;"
grep -qxF "$expected_send" "$work/requests.log" || fail "the board was not given its prices: expected $expected_send"

# The window program's folder: the program, its plug-ins (its DLLs come through WINEPATH), the
# settings (the board on COM5, one attempt, 1 s) and the data file with the station's own prices.
win=$work/win
mkdir -p "$win/platforms" "$win/styles"
cp "$program_exe" "$win/morvane.exe"
cp "$qt_root/plugins/platforms/qwindows.dll" "$win/platforms/"
cp "$qt_root/plugins/styles/qwindowsvistastyle.dll" "$win/styles/"
printf '[Settings]\r\nPort_Number=COM5\r\nAttempts=1\r\nTimeout_for_command=1000\r\n[Tablo]\r\nProducts=10\r\n' \
  >"$win/Vevuvored_edizu.ini"
printf '2.65\r\n2.75\r\n3.05\r\n3.12\r\n1.99\r\n2.01\r\n100\r\n2.5\r\n\r\n\r\n' >"$win/Tablo_data.tbl"

wine_only_our_ports
(cd "$win" && exec "$wine" morvane.exe) >"$work/program.out" 2>&1 &
program_pid=$!

# The main window, by its caption; then its client area (no window manager: the X window is the
# client area, and Wine places it) once the start-up has laid it out and moved it: the same place
# and size three times running.
window=
find_window() {
  window=$(xdotool search --onlyvisible --name '^"TERVO" LTD\. Halvik' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
until_true 60 find_window || fail "no main window within 60 s (program output: $(cat "$work/program.out"))"
geometry=
same_count=0
settled() {
  local now
  now=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | tr '\n' ' ')
  if [ -n "$now" ] && [ "$now" = "$geometry" ]; then
    same_count=$((same_count + 1))
  else
    same_count=0
    geometry=$now
  fi
  [ "$same_count" -ge 2 ] && sleep 0.3
  [ "$same_count" -ge 3 ]
}
until_true 20 settled || fail "the main window did not settle: $geometry"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "main window $(xdotool getwindowname "$window"): client area ${WIDTH}x$HEIGHT at $X,$Y"

# The buttons, from the main window's layout: ten rows make the rows panel 324 high from y 8 under
# the menu bar; 5 below it the controls panel (154 high), whose buttons (158 x 25) stand at y 24, the
# Write button at x 8 and the Read button 20 to its right, inside the panel at x 8. The client area
# is the menu bar, those 8 + 324 + 5 + 154 + 5, and the status bar; the two bars are of one height
# (one font), give or take a few pixels, which the button's 25 take up.
bars=$((HEIGHT - 496))
if [ "$bars" -lt 20 ] || [ "$bars" -gt 120 ] || [ "$WIDTH" -lt 352 ]; then
  fail "the main window's client area is ${WIDTH}x$HEIGHT: not the layout of ten rows"
fi
button_y=$((bars / 2 + 8 + 324 + 5 + 24 + 12))
write_x=$((8 + 8 + 79))
read_x=$((8 + 8 + 158 + 20 + 79))

board_lines_since_seed() { tail -n "+$((seeded + 1))" "$work/requests.log"; }
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

# Read: the board's prices reach the rows, which the program saves to its data file.
import -window root "$work/before_read.png" 2>/dev/null
click "$read_x" "$button_y"
read_prices=$(printf '2.49\n2.59\n2.99\n3.19\n1.89\n1.95\n99.5\n2.40')
rows_read() { [ "$(tr -d '\r' <"$win/Tablo_data.tbl" | head -n 8)" = "$read_prices" ]; }
if ! until_true 45 rows_read; then
  asked=$(board_lines_since_seed | tr '\n' ' ')
  [ -n "$asked" ] || fail "the board got nothing within 45 s of pressing Read at $read_x,$button_y"
  board_lines_since_seed | grep -q '^READ=' ||
    fail "the program did not take the board's answer to its WHO= (it never went on to READ=) within 45 s of pressing Read; the board got: $asked"
  fail "the program did not take the board's answer to READ= within 45 s: the data file holds [$(tr -d '\r' <"$win/Tablo_data.tbl" | tr '\n' ' ')], not the board's prices"
fi
board_lines_since_seed | grep -qv '^\(WHO\|READ\)=' &&
  fail "pressing Read sent the board something other than WHO= and READ=: $(board_lines_since_seed | tr '\n' ' ')"
echo "PASS: Read took the board's prices into the rows and the data file"
after_read=$(wc -l <"$work/requests.log")
import -window root "$work/after_read.png" 2>/dev/null

# Write (enabled by that read, in the same turn of the program's loop as the data file was saved).
click "$write_x" "$button_y"
logged() { [ -s "$win/uploads.log" ]; }
until_true 45 logged ||
  fail "no upload in uploads.log within 45 s of pressing Write at $write_x,$button_y (the board got since the read: $(tail -n "+$((after_read + 1))" "$work/requests.log" | tr '\n' ' '))"
import -window root "$work/after_write.png" 2>/dev/null

since_read=$(tail -n "+$((after_read + 1))" "$work/requests.log")
sends=$(grep -c '^SEND=' <<<"$since_read")
[ "$sends" = 1 ] || fail "the board got $sends SEND= lines after the Read, expected one: $since_read"
[ "$(grep '^SEND=' <<<"$since_read")" = "$expected_send" ] ||
  fail "the board got $(grep '^SEND=' <<<"$since_read"), expected $expected_send"
sed -n '/^SEND=/,$p' <<<"$since_read" | grep -q '^READ=' || fail "no verifying READ= after the SEND=: $since_read"
echo "PASS: Write sent the rows: $expected_send"

python3 - "$win/uploads.log" "$board_rows" <<'PY' || fail "uploads.log: $(cat "$win/uploads.log")"
import json, sys
lines = open(sys.argv[1], encoding="latin-1").read().splitlines()
rows = sys.argv[2].rstrip(",").split(",")
assert len(lines) == 1, f"{len(lines)} lines, expected one"
r = json.loads(lines[0])
want = {"program": "window", "operation": "upload", "outcome": "ok", "port": "COM5", "sent": rows, "read": rows}
bad = {k: r.get(k) for k, v in want.items() if r.get(k) != v}
assert not bad, f"differs from {want} in {bad}"
PY
echo "PASS: uploads.log holds one upload to COM5 with outcome ok"

# Closed as the operator does (Alt+F4 to the window that has the focus since the clicks); a window
# that does not close is ended, which the test does not hold against the program.
xdotool key --clearmodifiers alt+F4
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
if until_true 20 ended; then
  wait "$program_pid"
  echo "the program closed (status $?)"
else
  echo "the program did not close on Alt+F4 within 20 s: ended"
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
fi
program_pid=
echo "all passed"
