#!/bin/bash
# morvane-cli.exe under Wine through Windows' own serial stack, against the simulated board on a
# pseudo-terminal that a Wine prefix of this test's own registers as COM5. Each step runs the Windows
# command and then the Linux one on the same board, and both must end alike: the same exit status,
# the same output, the same uploads.log line (its time aside). Then a second Windows command on the
# port that the first holds must get "port busy", and "ports" must list COM5 without sending it
# anything. Given the Windows serial line's own test program,
# it runs it against the board on COM5 and one on COM6 that drops its line after one answer.
#
#   cli_under_wine.sh WINDOWS_CLI_EXE LINUX_BUILD_DIR QT_WINDOWS_BIN_DIR [LINE_TEST_EXE]
set -uo pipefail

win_cli=$1
linux_build=$2
qt_bin=$3
line_test=${4:-}
board_sim=$linux_build/tools/board_sim/board_sim
linux_cli=$linux_build/morvane-cli
. "$(dirname "$0")/wine_com_ports.sh"
mask_console_lines "$0" "$@"

for f in "$win_cli" "$board_sim" "$linux_cli" "$wine"; do
  [ -f "$f" ] || { echo "missing: $f"; exit 1; }
done

work=$(mktemp -d /tmp/morvane-wine-cli.XXXXXX)
export LC_ALL=C.UTF-8
pids=()
holder_pid=
failures=0

cleanup() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wine_prefix_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

wine_prefix_start "$work"
start_board_sim "$board_sim" "$work/ports" 5 --pace --state "$work/state" --log "$work/requests.log"
pids+=("$board_pid")
wine_register_port 5 "$board_pty"
wine_only_our_ports

program_folders "$work" "$board_pty"

log_lines() { # the audit log without each line's time
  [ -f "$1/uploads.log" ] || return 0
  sed -E 's/"time":"[^"]*",?//' "$1/uploads.log"
}

# step NAME ARGS...: the Windows command, then the Linux one; exit status, output and the log must
# agree, and the status must be $expected.
step() {
  local name=$1
  shift
  wine_only_our_ports
  "$wine" "$win_cli" "$@" --dir "$(win_path "$work/win")" >"$work/win.out" 2>"$work/win.err"
  local win_status=$?
  "$linux_cli" "$@" --dir "$work/linux" >"$work/linux.out" 2>"$work/linux.err"
  local linux_status=$?
  tr -d '\r' <"$work/win.out" >"$work/win.out.lf"
  echo "$name: Windows $win_status, Linux $linux_status"
  [ "$win_status" = "$linux_status" ] ||
    fail "$name: exit status $win_status on Windows, $linux_status on Linux ($(cat "$work/win.err"))"
  [ "$win_status" = "$expected" ] || fail "$name: exit status $win_status, expected $expected"
  cmp -s "$work/win.out.lf" "$work/linux.out" ||
    fail "$name: output differs: Windows [$(cat "$work/win.out.lf")] Linux [$(cat "$work/linux.out")]"
  [ "$(log_lines "$work/win")" = "$(log_lines "$work/linux")" ] ||
    fail "$name: uploads.log differs: Windows [$(log_lines "$work/win")] Linux [$(log_lines "$work/linux")]"
}

expected=5 step "verify a fresh board" verify
expected=0 step "send (port search from COM3)" send
expected=0 step "read --json" read --json --port COM5
expected=0 step "verify" verify --port COM5
printf '2.75\r\n2.70\r\n3.05\r\n3.12\r\n1.99\r\n2.01\r\n100\r\n2.5\r\n\r\n\r\n' |
  tee "$work/win/Tablo_data.tbl" >"$work/linux/Tablo_data.tbl"
expected=5 step "verify a changed data file" verify --port COM5
expected=3 step "a port that does not exist" verify --port COM9

grep -q '^row1=2.6500$' "$work/state" || fail "the board does not hold the rows sent: $(cat "$work/state")"
grep -q '"port":"COM5"' "$work/win/uploads.log" || fail "uploads.log names no COM5"

# Names in any case: com5 is COM5.
wine_only_our_ports
"$wine" "$win_cli" send --port com5 --dir "$(win_path "$work/win")" >"$work/win.out" 2>&1 ||
  fail "send --port com5: $(cat "$work/win.out")"
grep -q '^row1=2.7500$' "$work/state" || fail "send --port com5 did not reach the board: $(cat "$work/state")"
tail -n 1 "$work/win/uploads.log" | grep -q '"port":"COM5"' || fail "--port com5 is not logged as COM5"

# The ports Windows knows, listed without opening any: status 0, the board's COM5 among them by its
# name and COM9, which does not exist, not; and the board saw nothing of it. (Wine lists the
# /dev/ttyS* that it found too, as COM1 and on: their links are gone, so nothing can open them.)
requests_before=$(wc -l <"$work/requests.log")
wine_only_our_ports
"$wine" "$win_cli" ports --json --dir "$(win_path "$work/win")" >"$work/ports.out" 2>&1 ||
  fail "ports --json: $(cat "$work/ports.out")"
tr -d '\r' <"$work/ports.out" |
  python3 -c 'import json, sys; n = [p["name"] for p in json.load(sys.stdin)["ports"]]; assert "COM5" in n and "COM9" not in n' ||
  fail "ports --json lists no COM5, or COM9 too: $(cat "$work/ports.out")"
"$wine" "$win_cli" ports --dir "$(win_path "$work/win")" >"$work/ports.out" 2>&1 ||
  fail "ports: $(cat "$work/ports.out")"
tr -d '\r' <"$work/ports.out" | grep -q '^COM5 ' || fail "ports does not list COM5: $(cat "$work/ports.out")"
tr -d '\r' <"$work/ports.out" | grep -q '^COM9 ' && fail "ports lists COM9: $(cat "$work/ports.out")"
sleep 0.5  # a request sent would be in the board's log by now
[ "$(wc -l <"$work/requests.log")" = "$requests_before" ] || fail "listing the ports reached the board"
echo "ports: $(tr -d '\r' <"$work/ports.out" | tr '\n' ';')"

# One holder of the board: while a watch holds COM5, a send gets "port busy" (status 3).
wine_only_our_ports
"$wine" "$win_cli" watch --port COM5 --interval 3600 --dir "$(win_path "$work/win")" >"$work/watch.out" 2>&1 &
holder_pid=$!
for _ in $(seq 150); do
  grep -q ' connect ok ' "$work/watch.out" 2>/dev/null && break
  sleep 0.1
done
grep -q ' connect ok ' "$work/watch.out" || fail "the watch did not take the port: $(cat "$work/watch.out")"
"$wine" "$win_cli" send --port COM5 --dir "$(win_path "$work/win")" >"$work/busy.out" 2>"$work/busy.err"
busy_status=$?
if [ "$busy_status" = 3 ] && grep -q 'port busy' "$work/busy.err"; then
  echo "a second holder: status 3, port busy"
else
  fail "a second holder got status $busy_status, not 3 with \"port busy\": $(cat "$work/busy.err")"
fi
kill "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
holder_pid=

# The serial line's own test: reads as bytes come, discarded input, a line that goes away.
if [ -n "$line_test" ]; then
  start_board_sim "$board_sim" "$work/ports" 6 --drop-after 1
  pids+=("$board_pid")
  wine_map_port 6 "$board_pty"
  wine_only_our_ports
  MORVANE_TEST_PORT=COM5 MORVANE_TEST_DROP_PORT=COM6 \
    "$wine" "$line_test" -o "$(win_path "$work/line_test.txt"),txt" >/dev/null 2>&1
  line_status=$?
  grep -E '^(PASS|FAIL|SKIP|Totals)' "$work/line_test.txt"
  if [ "$line_status" != 0 ] || grep -q '^SKIP' "$work/line_test.txt"; then
    fail "the serial line's test: status $line_status $(grep -A3 '^FAIL' "$work/line_test.txt")"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
