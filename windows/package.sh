#!/usr/bin/env bash
# Packs the Windows programs: package.sh BUILD_DIR SOURCE_DIR VERSION QT_ROOT
# Makes BUILD_DIR/Morvane-VERSION-win64.zip (one folder, Morvane-VERSION, that runs where it is unpacked)
# and BUILD_DIR/Morvane-VERSION-setup.exe (per-user installer), from a staging folder that holds the
# two programs, every DLL and plugin they load and the licence texts. The files that the programs keep
# beside themselves (settings, data, schedule, log) are never part of either.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
version=$3
qt=$(realpath "$4")
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
gcc_dir=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")
pthread_dir=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")

name=Morvane-$version
work=$build/package
stage=$work/$name
rm -rf "$work"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/licenses"

for exe in morvane.exe morvane-cli.exe; do
  "$strip" -o "$stage/$exe" "$build/$exe"
done
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$qt/bin/Qt6SerialPort.dll" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "$pthread_dir/libwinpthread-1.dll"; do
  "$strip" --strip-unneeded -o "$stage/$(basename "$dll")" "$dll"  # without their debugging symbols
done
# The fonts the windows are measured in: compiled into morvane.exe (their names are in its resources),
# else shipped in a fonts folder beside it.
if compgen -G "$source/fonts/*.ttf" >/dev/null &&
  ! python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(0 if "DejaVuSans.ttf".encode("utf-16-be") in d else 1)' \
    "$stage/morvane.exe"; then
  mkdir -p "$stage/fonts"
  cp "$source"/fonts/*.ttf "$stage/fonts/"
fi

# Every DLL that a shipped program or library imports is shipped or is part of Windows.
system_dlls=(advapi32 authz bcrypt cfgmgr32 comdlg32 crypt32 d2d1 d3d11 d3d9 dwmapi dwrite dxgi gdi32 imm32
  kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme
  version winmm ws2_32 wtsapi32)
missing=()
while IFS= read -r -d '' file; do
  while read -r dll; do
    lower=${dll,,}
    [[ " ${system_dlls[*]} " == *" ${lower%.dll} "* ]] && continue
    [[ $lower == api-ms-win-* ]] && continue
    [ -n "$(find "$stage" -maxdepth 1 -iname "$dll")" ] || missing+=("$(basename "$file") -> $dll")
  done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
if ((${#missing[@]})); then
  echo "Imported but neither shipped nor part of Windows:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

# Licence texts: Qt (LGPL-3, which is the GPL-3 with further permissions) and the libraries Qt carries,
# the GCC runtime (GPL-3 with the runtime library exception), MinGW-w64's winpthreads, the DejaVu fonts.
lic=$stage/licenses
cp /usr/share/common-licenses/LGPL-3 "$lic/Qt-LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$lic/GPL-3.txt"
cp /usr/share/doc/libqt6core6/copyright "$lic/Qt-and-bundled-libraries-copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$lic/GCC-runtime-library-exception-and-copyright.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$lic/MinGW-w64-winpthreads-copyright.txt"
if [ -f "$source/fonts/LICENSE" ]; then
  cp "$source/fonts/LICENSE" "$lic/DejaVu-fonts-license.txt"
else
  cp /usr/share/doc/fonts-dejavu-core/copyright "$lic/DejaVu-fonts-license.txt"
fi
sed "s/@VERSION@/$version/g" "$source/windows/licenses.txt" >"$lic/README.txt"
# Windows text files: CR LF line ends.
for f in "$lic"/*.txt; do sed -i 's/\r$//; s/$/\r/' "$f"; done

# What the programs keep beside themselves is never shipped.
for kept in Vevuvored_edizu.ini Tablo_data.tbl Shedule.shd uploads.log; do
  if [ -n "$(find "$stage" -iname "$kept")" ]; then
    echo "The package would hold $kept" >&2
    exit 1
  fi
done

# The zip: one folder, files in a fixed order with fixed times, so the same build gives the same zip.
zip=$build/$name-win64.zip
rm -f "$zip"
find "$stage" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)}" {} +
(cd "$work" && find "$name" -type f | LC_ALL=C sort | zip -q -X -9 "$zip" -@)

# The installer; the uninstaller removes exactly the files installed, listed here.
{
  (cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r f; do
    f=${f#./}
    printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
  done
  (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r d; do
    d=${d#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
  done
} >"$work/uninstall_files.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILE_LIST="$work/uninstall_files.nsh" \
  -DICON="$source/windows/morvane.ico" -DOUTFILE="$build/$name-setup.exe" "$source/windows/installer.nsi" >&2
echo "$zip"
echo "$build/$name-setup.exe"
