# Sourced by the scripts that run Windows programs under Wine against the simulated board: a Wine
# prefix of their own in a temporary folder, and the board's pseudo-terminals mapped as COM ports.
#
#   wine_prefix_start DIR       makes the prefix DIR/prefix and keeps its wineserver up (so the
#                               port links made later are not replaced when a new server starts),
#                               then removes every com* link: wineboot maps com1 to /dev/ttyS0,
#                               the machine's console line, which no program here may open
#   wine_map_port N DEVICE      maps COMn to DEVICE (a pseudo-terminal)
#   wine_register_port N DEVICE maps COMn to DEVICE as a port Windows knows: entered in the prefix's
#                               port registry, then the wineserver restarted so that Wine's port driver
#                               creates it and lists it among the system's COM ports; every other com*
#                               link that the driver makes (for the /dev/ttyS* it finds) is removed
#   wine_only_our_ports         stops the script when the prefix maps any port but ours
#   wine_prefix_stop            ends the wineserver and every program of the prefix
#   win_path PATH               a Linux path as Wine's Z: drive names it
#   start_board_sim SIM DIR N [OPTIONS...]   starts the simulated board linked as DIR/COMn, waits
#                               for it, sets board_pid and board_pty
#
#   program_folders DIR DEVICE  the two programs' folders DIR/win and DIR/linux: the same settings
#                               (one attempt, 1 s) and rows; Linux reaches DEVICE as ports/COM5
#   mask_console_lines SCRIPT ARGS...   runs the script again, where the caller may (root), in a
#                               mount namespace of its own in which every /dev/ttyS* is /dev/null:
#                               whatever Wine maps, no program can reach the machine's serial lines
#
# Wants: qt_bin (the Windows Qt's bin folder), for the programs' DLLs.

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
wine_ports=""

mask_console_lines() {
  if [ -z "${MORVANE_TTYS_MASKED:-}" ] && unshare -m true 2>/dev/null; then
    export MORVANE_TTYS_MASKED=1
    exec unshare -m bash -c 'for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d"; done; exec bash "$@"' _ "$@"
  fi
}

wine_prefix_start() {
  export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= WINEARCH=win64
  export WINEPATH="Z:$qt_bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p >/dev/null 2>&1
  "$wine" wineboot -i >/dev/null 2>&1
  rm -f "$WINEPREFIX"/dosdevices/com*
}

wine_prefix_stop() {
  [ -n "${WINEPREFIX:-}" ] && "$wineserver" -k >/dev/null 2>&1
}

wine_map_port() {
  ln -s "$2" "$WINEPREFIX/dosdevices/com$1"
  wine_ports="$wine_ports com$1"
}

wine_register_port() {
  local n=$1 device=$2 reg
  reg=$(mktemp --suffix=.reg -p "$(dirname "$WINEPREFIX")")
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n"COM%d"="%s"\r\n' \
    "$n" "$device" >"$reg"
  "$wine" regedit /S "$(win_path "$reg")" >/dev/null 2>&1
  rm -f "$reg"
  # The port driver reads the registry when the services start, with a new wineserver.
  "$wineserver" -k >/dev/null 2>&1
  "$wineserver" -w >/dev/null 2>&1
  "$wineserver" -p >/dev/null 2>&1
  "$wine" wineboot >/dev/null 2>&1
  local link
  for link in "$WINEPREFIX"/dosdevices/com*; do
    [ -L "$link" ] || continue
    case " $wine_ports " in
      *" ${link##*/} "*) ;;
      *) [ "${link##*/}" = "com$n" ] || rm -f "$link" ;;
    esac
  done
  if [ "$(readlink "$WINEPREFIX/dosdevices/com$n")" != "$device" ]; then
    echo "Wine did not map the registered COM$n to $device"
    exit 1
  fi
  wine_ports="$wine_ports com$n"
}

wine_only_our_ports() {
  local links expected
  links=$(cd "$WINEPREFIX/dosdevices" && ls -d com* 2>/dev/null | sort | tr '\n' ' ')
  expected=$(echo $wine_ports | tr ' ' '\n' | sort | tr '\n' ' ')
  if [ "$links" != "$expected" ]; then
    echo "the prefix maps other ports ($links): stopping before a program could open one"
    exit 1
  fi
}

win_path() {
  local p=${1//\//\\}
  echo "Z:$p"
}

program_folders() {
  local side
  for side in win linux; do
    mkdir -p "$1/$side"
    printf '[Settings]\r\nAttempts=1\r\nTimeout_for_command=1000\r\n' >"$1/$side/Vevuvored_edizu.ini"
    printf '2.65\r\n2.70\r\n3.05\r\n3.12\r\n1.99\r\n2.01\r\n100\r\n2.5\r\n\r\n\r\n' >"$1/$side/Tablo_data.tbl"
  done
  mkdir -p "$1/linux/ports"
  ln -s "$2" "$1/linux/ports/COM5"
}

start_board_sim() {
  local sim=$1 dir=$2 n=$3
  shift 3
  mkdir -p "$dir"
  "$sim" --ports-dir "$dir" --com "$n" "$@" >"$dir/sim$n.out" 2>"$dir/sim$n.err" &
  board_pid=$!
  for _ in $(seq 100); do
    grep -q '^READY' "$dir/sim$n.out" 2>/dev/null && break
    sleep 0.1
  done
  board_pty=$(readlink -f "$dir/COM$n")
  case "$board_pty" in
    /dev/pts/*) ;;
    *) echo "the simulated board did not start: $(cat "$dir/sim$n.err")"; exit 1 ;;
  esac
}
