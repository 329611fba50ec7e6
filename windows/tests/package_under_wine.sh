#!/usr/bin/env bash
# The zip and the installer in a fresh Wine prefix of their own, as a station's PC would take them:
#   - the zip unpacked into a folder whose path holds a space and Georgian letters: morvane-cli.exe
#     --version runs from it, and morvane.exe (under Xvfb, on Windows' own platform plugin) shows its
#     main window with its exact caption;
#   - the installer run silently: the programs in %LOCALAPPDATA%\Programs\Morvane, the Start-menu entry,
#     the uninstall entry; a second silent run (an upgrade) leaves the station's files as they were;
#     the installed morvane-cli.exe --version runs; the silent uninstall removes the programs and
#     leaves the station's files.
# Usage: package_under_wine.sh BUILD_DIR VERSION
set -uo pipefail
build=$(realpath "$1")
version=$2
zip=$build/Morvane-$version-win64.zip
setup=$build/Morvane-$version-setup.exe
wine=/usr/lib/wine/wine64
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$zip" ] && [ -f "$setup" ] || fail "no packages in $build (cmake --build $build --target package_windows)"

tmp=$(mktemp -d)
export WINEPREFIX=$tmp/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Wine runs with the machine's serial lines out of reach (/dev/ttyS0 is the console line): in a mount
# namespace where every /dev/ttyS* is /dev/null where that is allowed, and with no com link in the prefix.
Wine() {
  rm -f "$WINEPREFIX"/dosdevices/com* 2>/dev/null
  if unshare -m true 2>/dev/null; then
    unshare -m bash -c 'for d in /dev/ttyS*; do [ -e "$d" ] && mount --bind /dev/null "$d"; done; exec "$@"' _ "$wine" "$@"
  else
    "$wine" "$@"
  fi
}
Win_Path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
Expect_Version() {
  local out
  out=$(Wine "$1" --version 2>&1 | tr -d '\r') || fail "$1 --version failed: $out"
  [ "$out" = "morvane-cli $version" ] || fail "$1 --version printed: $out"
}

Wine wineboot -i >/dev/null 2>&1 || fail "no Wine prefix"
/usr/lib/wine/wineserver -w
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)

# The zip: one folder, Morvane-VERSION.
folder="$WINEPREFIX/drive_c/Station files/ფასების დაფა"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "unzip"
[ "$(ls "$folder")" = "Morvane-$version" ] || fail "the zip holds more than one folder: $(ls "$folder")"
program="$folder/Morvane-$version"
Expect_Version "$program/morvane-cli.exe"
echo "PASS: morvane-cli.exe --version from the unpacked zip"

caption="\"TERVO\" LTD. Halvik v$version"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  cd "$1" || exit 1
  "$2" "$3/morvane.exe" &
  for _ in $(seq 120); do
    id=$(xdotool search --name "Halvik" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { xdotool getwindowname "$id"; break; }
    sleep 0.5
  done
' _ "$program" "$wine" "$program" >"$tmp/caption.txt" 2>/dev/null
/usr/lib/wine/wineserver -k 2>/dev/null
/usr/lib/wine/wineserver -w
[ "$(cat "$tmp/caption.txt")" = "$caption" ] || fail "morvane.exe showed \"$(cat "$tmp/caption.txt")\", not \"$caption\""
echo "PASS: morvane.exe from the unpacked zip shows its main window: $caption"

# The installer, silently, per user.
Wine "$setup" /S || fail "the silent install failed"
/usr/lib/wine/wineserver -w
installed="$user_dir/AppData/Local/Programs/Morvane"
for f in morvane.exe morvane-cli.exe Uninstall.exe Qt6Core.dll platforms/qwindows.dll licenses/Qt-LGPL-3.txt; do
  [ -f "$installed/$f" ] || fail "not installed: $f"
done
lnk="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Morvane.lnk"
[ -f "$lnk" ] || fail "no Start-menu entry"
Wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane' /v UninstallString \
  >"$tmp/reg.txt" 2>&1 || fail "no uninstall entry: $(cat "$tmp/reg.txt")"
# The entry starts the program in its folder: the shortcut's working folder is the install folder
# (as the uninstall entry names it), a string of its own in the .lnk: its length in characters (Wine
# counts a closing NUL, Windows does not), then the characters in UTF-16 (or ANSI). The program's own
# path, held there too, is longer.
Wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane' /v InstallLocation \
  >"$tmp/reg.txt" 2>&1 || fail "no install location: $(cat "$tmp/reg.txt")"
install_location=$(tr -d '\r' <"$tmp/reg.txt" | sed -n 's/^ *InstallLocation *REG_SZ *//p')
[ -n "$install_location" ] || fail "no install location: $(cat "$tmp/reg.txt")"
python3 - "$lnk" "$install_location" <<'PY' || fail "the Start-menu entry does not start in $install_location"
import struct, sys
data = open(sys.argv[1], "rb").read()
folder = sys.argv[2]
forms = [struct.pack("<H", len(folder)) + folder.encode("utf-16-le"),
         struct.pack("<H", len(folder) + 1) + folder.encode("utf-16-le") + b"\0\0",
         struct.pack("<H", len(folder)) + folder.encode("latin-1", "replace"),
         struct.pack("<H", len(folder) + 1) + folder.encode("latin-1", "replace") + b"\0"]
sys.exit(0 if any(form in data for form in forms) else 1)
PY
echo "PASS: installed per user, with a Start-menu entry that starts in $install_location and an uninstall entry"

# The station's files, then an upgrade over them.
station_files=(Vevuvored_edizu.ini Tablo_data.tbl Shedule.shd uploads.log)
for f in "${station_files[@]}"; do printf 'kept %s\r\n' "$f" >"$installed/$f"; done
(cd "$installed" && sha256sum "${station_files[@]}") >"$tmp/kept.sha256"
Wine "$setup" /S || fail "the silent upgrade failed"
/usr/lib/wine/wineserver -w
(cd "$installed" && sha256sum --quiet -c "$tmp/kept.sha256") || fail "the upgrade changed the station's files"
Expect_Version "$installed/morvane-cli.exe"
echo "PASS: the upgrade keeps the station's files; the installed morvane-cli.exe --version runs"

# The silent uninstall (in place, so that it is over when it returns).
Wine "$installed/Uninstall.exe" /S "_?=$(Win_Path "$installed")" || fail "the silent uninstall failed"
/usr/lib/wine/wineserver -w
rm -f "$installed/Uninstall.exe"  # an uninstaller run in place cannot remove itself
(cd "$installed" && sha256sum --quiet -c "$tmp/kept.sha256") || fail "the uninstall touched the station's files"
left=$(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "Shedule.shd Tablo_data.tbl Vevuvored_edizu.ini uploads.log " ] || fail "left after uninstall: $left"
[ ! -e "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Morvane.lnk" ] || fail "Start-menu entry left"
if Wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane' >/dev/null 2>&1; then
  fail "uninstall entry left"
fi
echo "PASS: the silent uninstall removes the programs and leaves the station's files"
