#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# project's .clang-format, and names each such file. Fix them with: clang-format -i FILE...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
drift=()
while IFS= read -r -d '' file; do
    clang-format "$file" | cmp -s - "$file" || drift+=("$file")
done < <(git ls-files -z '*.cpp' '*.h')
if [ ${#drift[@]} -gt 0 ]; then
    printf 'not formatted as .clang-format says: %s\n' "${drift[@]}" >&2
    exit 1
fi
echo "format: every C++ file follows .clang-format"
