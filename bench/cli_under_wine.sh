#!/bin/bash
# Prints figures of morvane-cli.exe under Wine against the simulated board paced at 9600 baud on a
# pseudo-terminal mapped as COM5, with the Linux morvane-cli on the same board beside them:
#   - the program's own turnaround: the last byte of an answer out of the board to the first byte
#     of the next request in, as the board stamps them (target at most 3 ms an exchange);
#   - send's exchanges, the first request in to the last answer's last byte out, as a ratio to the
#     answers' wire time (target at most 1.05; the pseudo-terminal carries requests instantly);
#   - the CPU of a wait for an answer that never comes (a silent board), the program's own and the
#     wineserver's, as a share of one core (target at most 1 %);
#   - start-up: morvane-cli.exe --help from process start to exit.
#
#   bench/cli_under_wine.sh WINDOWS_CLI_EXE LINUX_BUILD_DIR QT_WINDOWS_BIN_DIR [RUNS]
#
# Milliseconds under Wine depend on the machine's load: every read, write and wake-up is a request
# to the wineserver, which must get a core. The load average is printed with the figures.
set -uo pipefail

win_cli=$1
linux_build=$2
qt_bin=$3
runs=${4:-8}
board_sim=$linux_build/tools/board_sim/board_sim
linux_cli=$linux_build/morvane-cli
. "$(dirname "$0")/../tests/tools/wine_com_ports.sh"
mask_console_lines "$0" "$@"

work=$(mktemp -d /tmp/morvane-wine-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wine_prefix_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

wine_prefix_start "$work"
start_board_sim "$board_sim" "$work/ports" 5 --pace --stamps "$work/stamps"
pids+=("$board_pid")
wine_map_port 5 "$board_pty"
start_board_sim "$board_sim" "$work/ports" 7 --silent
pids+=("$board_pid")
wine_map_port 7 "$board_pty"
wine_only_our_ports

program_folders "$work" "$(readlink -f "$work/ports/COM5")"

# One send per run; the stamps of each run's exchanges are kept apart. A stamp line is written
# whenever the board's output drains: the last one of a request is its answer's end.
measure_sends() { # SIDE
  local side=$1
  : >"$work/$side.runs"
  for run in $(seq 0 "$runs"); do
    local before
    before=$(wc -l <"$work/stamps")
    if [ "$side" = win ]; then
      wine_only_our_ports
      "$wine" "$win_cli" send --port COM5 --dir "$(win_path "$work/win")" >/dev/null 2>&1
    else
      "$linux_cli" send --port COM5 --dir "$work/linux" >/dev/null 2>&1
    fi
    local status=$?
    [ "$status" = 0 ] || echo "$side run $run: exit status $status"
    # run 0 finds the board with other rows: its answers differ in length; it only warms up
    [ "$run" = 0 ] && continue
    tail -n +"$((before + 1))" "$work/stamps" | awk -v run="$run" '
      { last[$1] = $2; bytes[$1] = $3; if (!($1 in seen)) { order[n++] = $1; seen[$1] = 1 } }
      END { for (i = 0; i < n; i++) print run, order[i], last[order[i]], bytes[order[i]] }' >>"$work/$side.runs"
  done
}

report_sends() { # SIDE NAME
  awk -v name="$2" '
    function sort(a, k,   i, j, t) { for (i = 1; i < k; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
    {
      if ($1 != run) { if (run != "") finish(); run = $1; first = $2; answer_bytes = 0; prev_end = "" }
      if (prev_end != "") turn[nt++] = ($2 - prev_end) / 1e6
      prev_end = $3; end = $3; answer_bytes += $4
    }
    function finish() { ratio[nr++] = ((end - first) / 1e9) / (answer_bytes / 960.0); wire = answer_bytes / 960.0 * 1000; span[ns++] = (end - first) / 1e6 }
    END {
      finish(); sort(turn, nt); sort(ratio, nr); sort(span, ns)
      printf "%s send, %d runs (%d exchanges each after the first run):\n", name, nr, nt / nr + 1
      printf "  turnaround, last answer byte out to next request in: lower quartile %.2f ms, median %.2f ms, max %.2f ms over %d exchanges (target at most 3 ms)\n", turn[int(nt/4)], turn[int(nt/2)], turn[nt-1], nt
      printf "  exchanges, first request to last answer: median %.1f ms for %.1f ms of answers on the wire; ratio median %.3f, max %.3f (target at most 1.05)\n", span[int(ns/2)], wire, ratio[int(nr/2)], ratio[nr-1]
    }' "$work/$1.runs"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure_sends win
measure_sends linux
report_sends win "Windows (Wine)"
report_sends linux "Linux"

# The CPU of a wait that no answer ends: verify against the silent board on COM7, the time-out at
# its longest (10 s); the CPU is read over seconds 2 to 8 of the wait.
cpu_ticks() { # PID: user + system clock ticks of the process (all its threads)
  awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0
}
printf '[Settings]\r\nAttempts=1\r\nTimeout_for_command=10000\r\n' >"$work/win/Vevuvored_edizu.ini"
wine_only_our_ports
"$wine" "$win_cli" verify --port COM7 --dir "$(win_path "$work/win")" >/dev/null 2>&1 &
cli_pid=$!
sleep 2
server_pid=
for pid in $(pgrep wineserver); do # this prefix's server, not another program's
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && server_pid=$pid
done
hz=$(getconf CLK_TCK)
c0=$(cpu_ticks "$cli_pid")
s0=$(cpu_ticks "$server_pid")
t0=$(date +%s.%N)
sleep 6
c1=$(cpu_ticks "$cli_pid")
s1=$(cpu_ticks "$server_pid")
t1=$(date +%s.%N)
wait "$cli_pid"
awk -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  secs = t1 - t0
  printf "a wait without an answer, %.1f s: the program %.2f %% of a core, the wineserver %.2f %% (target at most 1 %%; one tick is %.2f %%)\n",
         secs, 100 * c / hz / secs, 100 * s / hz / secs, 100 / hz / secs }'

# Start-up: the command's whole run for --help, with the prefix's wineserver already up.
for i in 1 2 3 4 5; do
  s=$(date +%s%N)
  "$wine" "$win_cli" --help >/dev/null 2>&1
  echo $((($(date +%s%N) - s) / 1000000))
done | sort -n | awk '{ t[n++] = $1 } END { printf "morvane-cli.exe --help under Wine, process start to exit: median %d ms (min %d, max %d)\n", t[int(n/2)], t[0], t[n-1] }'
