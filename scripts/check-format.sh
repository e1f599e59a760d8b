#!/usr/bin/env bash
# Fails when a C++ source file is not as clang-format (the repository's .clang-format) would write it.
# With arguments, checks those files; without, every .cpp and .h the repository tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if ! "$FORMAT" --dry-run -Werror --style=file "${files[@]}"; then
    echo "check-format: run clang-format -i on the files above" >&2
    exit 1
fi
echo "format: ok (${#files[@]} files)"
