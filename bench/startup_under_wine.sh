#!/usr/bin/env bash
# Start-up of the Windows programs under Wine, from the zip unpacked into a fresh prefix of its own:
#   morvane-cli.exe --version   process start to exit
#   morvane.exe                 process start to its main window shown (under Xvfb, read with xdotool)
# each once with Wine's server not running (cold: Wine starts its own services too), then RUNS times
# with the server running (warm, as on a PC where Windows is up). Prints the figures in milliseconds.
# Usage: bench/startup_under_wine.sh [BUILD_DIR] [RUNS] [SHOT.png]
set -uo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
runs=${2:-5}
shot=${3:-}
zip=$(ls "$build"/Morvane-*-win64.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "no zip in $build: run bash scripts/build-windows.sh" >&2; exit 1; }
tmp=$(mktemp -d)
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM
server=/usr/lib/wine/wineserver
trap '$server -k 2>/dev/null; rm -rf "$tmp"' EXIT
unzip -q "$zip" -d "$tmp/programs"
export program
program=$(ls -d "$tmp"/programs/*/)

# Runs inside Xvfb: the whole measurement, so that Wine's desktop belongs to this display throughout.
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$runs" "$shot" <<'INNER'
runs=$1
shot=$2
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
# Wine without the machine's serial lines (see windows/wine-run.sh.in).
Wine() {
  rm -f "$WINEPREFIX"/dosdevices/com* 2>/dev/null
  if unshare -m true 2>/dev/null; then
    unshare -m bash -c 'for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d"; done; exec "$@"' _ "$wine" "$@"
  else
    "$wine" "$@"
  fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
Cli() {
  local t0
  t0=$(now_ms)
  Wine "$program/morvane-cli.exe" --version >/dev/null 2>&1
  echo $(($(now_ms) - t0))
}
Window() {
  local t0 id="" t pid
  t0=$(now_ms)
  (
    cd "$program" || exit 1
    rm -f "$WINEPREFIX"/dosdevices/com* 2>/dev/null
    if unshare -m true 2>/dev/null; then
      exec unshare -m bash -c 'for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d"; done; exec "$@"' _ "$wine" "$program/morvane.exe"
    fi
    exec "$wine" "$program/morvane.exe"
  ) >/dev/null 2>&1 &
  pid=$!
  while [ -z "$id" ] && [ $(($(now_ms) - t0)) -lt 60000 ]; do
    id=$(xdotool search --onlyvisible --name "Halvik" 2>/dev/null | head -n 1)
    [ -z "$id" ] && sleep 0.01
  done
  t=$(($(now_ms) - t0))
  if [ -n "$shot" ] && [ "${1:-}" = last ]; then sleep 2; import -window root "$shot"; fi
  kill "$pid" 2>/dev/null  # the program started by this function, by its process id
  wait "$pid" 2>/dev/null
  for _ in $(seq 100); do xdotool search --name "Halvik" >/dev/null 2>&1 || break; sleep 0.05; done
  echo "$t"
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

Wine wineboot -i >/dev/null 2>&1
$server -w
cli_cold=$(Cli)
$server -w
window_cold=$(Window)
$server -p  # the server and Wine's services stay up for the warm runs
cli=() window=()
for i in $(seq "$runs"); do
  cli+=("$(Cli)")
  window+=("$(Window "$([ "$i" -eq "$runs" ] && echo last)")")
done
echo "Start-up under Wine ($($wine --version)), cold once, then $runs warm runs:"
echo "  morvane-cli.exe --version, start to exit:  cold $cli_cold ms, warm median $(median "${cli[@]}") ms (${cli[*]})"
echo "  morvane.exe, start to main window shown:   cold $window_cold ms, warm median $(median "${window[@]}") ms (${window[*]})"
INNER
