#!/usr/bin/env bash
# Checks that every C++ source in the repository is formatted as .clang-format says, with clang-format 14:
#   tools/check-format.sh          lists the files that are not, and fails when there are any
#   tools/check-format.sh --fix    formats them in place
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

fix=false
case "${1:-}" in
    "") ;;
    --fix) fix=true ;;
    *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac

clang_format=clang-format-14
command -v "$clang_format" >/dev/null || { echo "$clang_format is missing: tools/install-dependencies.sh installs it" >&2; exit 2; }

# Tracked files only: build folders and generated code are never formatted.
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.mm')

unformatted=()
for file in "${files[@]}"; do
    if ! "$clang_format" --style=file "$file" | cmp -s - "$file"; then
        unformatted+=("$file")
    fi
done

if [ ${#unformatted[@]} -eq 0 ]; then
    echo "All ${#files[@]} sources are formatted."
    exit 0
fi

if $fix; then
    "$clang_format" --style=file -i "${unformatted[@]}"
    printf 'formatted %s\n' "${unformatted[@]}"
    exit 0
fi

printf '%s\n' "${unformatted[@]}"
echo "${#unformatted[@]} of ${#files[@]} sources are not formatted: tools/check-format.sh --fix formats them." >&2
exit 1
