#!/usr/bin/env bash
# morvane-cli.exe in a console under Wine: its Georgian text shows in the console (a pseudo-terminal
# with a UTF-8 locale stands for it), and a watch ends with status 0 on Ctrl+C (SIGINT sent to the
# Wine process arrives as CTRL_C_EVENT). Usage: cli_console_under_wine.sh WINE_RUN CLI_EXE
set -uo pipefail
wine_run=$1
cli=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The console: a pseudo-terminal made by script(1), in a UTF-8 locale whose Windows code page (1252)
# has no Georgian letters. The folder does not exist, so the command says so.
folder="$tmp/ფასები"
LC_ALL=C.UTF-8 MORVANE_WINE_LOCALE=C.UTF-8 script -qec "'$wine_run' '$cli' send --dir 'Z:${folder//\//\\}'" "$tmp/console.txt" >/dev/null
grep -q "no such folder: Z:.*ფასები" "$tmp/console.txt" || fail "the console shows: $(cat "$tmp/console.txt")"
echo "PASS: the console shows the Georgian folder name"

# watch without a board keeps retrying; Ctrl+C ends it with status 0 and a complete last line.
mkdir -p "$tmp/station"
printf '1.59\r\n1.72\r\n1.45\r\n1.69\r\n1.55\r\n1.89\r\n0.99\r\n1.09\r\n0.00\r\n0.00\r\n' >"$tmp/station/Tablo_data.tbl"
"$wine_run" "$cli" watch --interval 0.3 --dir "Z:${tmp//\//\\}\\station" >"$tmp/watch.txt" 2>&1 &
pid=$!
for _ in $(seq 300); do
  [ "$(grep -c 'connect no-port' "$tmp/watch.txt")" -ge 2 ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
[ "$(grep -c 'connect no-port' "$tmp/watch.txt")" -ge 2 ] || fail "watch printed: $(cat "$tmp/watch.txt")"
kill -INT $pid
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  kill -KILL $pid
  fail "watch did not end on Ctrl+C"
fi
wait $pid
status=$?
[ $status -eq 0 ] || fail "watch ended with status $status: $(cat "$tmp/watch.txt")"
echo "PASS: watch ends with status 0 on Ctrl+C"
