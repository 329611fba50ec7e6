#!/usr/bin/env bash
# Cross-builds the Windows programs (morvane.exe, morvane-cli.exe) and their test programs with MinGW-w64
# into build-windows/, then packs Morvane-VERSION-win64.zip and Morvane-VERSION-setup.exe there.
# With --test it then runs the test programs and the package checks under Wine through CTest (building
# first the Linux simulated board and command in build/ that the end-to-end tests use).
# Sets itself up: installs the Debian packages it needs and unpacks the prebuilt Qt for Windows from
# ../shared/toolchains/ into the build folder (the archive is checked, never changed).
# Warnings are errors when CI=true.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
run_tests=0
[ "${1:-}" = "--test" ] && run_tests=1

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 nsis qt6-base-dev-tools zip unzip xz-utils
  xvfb xauth xdotool x11-utils imagemagick python3 fonts-dejavu-core fonts-dejavu-extra)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

dir=build-windows
toolchains=../shared/toolchains
archive=qt-6.4.2-mingw64.tar.xz
qt="$dir/qt-6.4.2-mingw64"
mkdir -p "$dir"
# Unpacked once per archive: the stamp holds the archive's checksum.
if [ ! -f "$qt/.unpacked" ] || ! cmp -s "$qt/.unpacked" "$toolchains/$archive.sha256"; then
  (cd "$toolchains" && sha256sum --quiet -c "$archive.sha256") || {
    echo "$toolchains/$archive does not match its checksum" >&2
    exit 1
  }
  rm -rf "$qt"
  tar -xJf "$toolchains/$archive" -C "$dir"
  cp "$toolchains/$archive.sha256" "$qt/.unpacked"
fi

flags=(-DCMAKE_BUILD_TYPE=Release)
# Passed every time, since CMake keeps an option's first value in the build folder's cache.
if [ "${CI:-}" = "true" ]; then flags+=(-DMORVANE_WERROR=ON); else flags+=(-DMORVANE_WERROR=OFF); fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/../shared/tools/mingw64-toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$root/$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
cmake --build "$dir" -j"$(nproc)" >&2
cmake --build "$dir" --target package_windows >&2

if ((run_tests)); then
  # The end-to-end test runs the Windows command against the simulated board, a Linux program, and
  # compares each step with the Linux command: both come from the Linux build in build/, made (or
  # brought up to date) here so that the tests need no earlier step.
  bash scripts/setup.sh >&2
  bash scripts/build.sh board_sim morvane_cli >/dev/null
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
fi
