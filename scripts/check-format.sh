#!/usr/bin/env bash
# Checks that every C++ source under src/, tests/, bench/ and fuzz/ is as clang-format writes it
# (.clang-format at the top). `make format` rewrites them; this only reports, naming each file.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=${CLANG_FORMAT:-clang-format}
if ! command -v "$fmt" >/dev/null; then
  echo "check-format: $fmt not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
bad=0
for f in "${files[@]}"; do
  if ! "$fmt" --style=file "$f" | cmp -s - "$f"; then
    echo "check-format: $f is not formatted (make format)"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -ne 0 ]; then
  echo "check-format: $bad of ${#files[@]} files differ"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
