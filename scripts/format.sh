#!/usr/bin/env bash
# Formats every C++ source of the tree with the project's .clang-format, or with --check only reports the
# files that differ from it and fails if there is one (CI runs the check). The formatter is pinned to
# clang-format 14, since other versions lay out some constructs differently; it is installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1

if ! command -v clang-format-14 >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends clang-format-14 >/dev/null
fi

# The tracked sources and any new ones not yet added; the build folders are not part of the tree.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
else
  mapfile -t files < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi

if ((check)); then
  bad=()
  for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    clang-format-14 --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if ((${#bad[@]})); then
    echo "Not formatted with .clang-format (run: bash scripts/format.sh):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "All ${#files[@]} sources are formatted."
else
  printf '%s\0' "${files[@]}" | xargs -0 -r clang-format-14 -i
fi
