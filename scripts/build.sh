#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with --sanitize). Warnings are errors when CI=true.
# Further arguments name the targets to build (for instance: morvane board_sim); without any, all are built.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON)
  shift
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# Passed every time, since CMake keeps an option's first value in the build folder's cache.
if [ "${CI:-}" = "true" ]; then flags+=(-DMORVANE_WERROR=ON); else flags+=(-DMORVANE_WERROR=OFF); fi
# The build's own output goes to stderr; stdout carries only the build folder's name.
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >&2
cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >&2
echo "$dir"
