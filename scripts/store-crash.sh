#!/usr/bin/env bash
# Kills a process writing through the game's preference store 200 times
# (SIGKILL at seeded random points) and checks after each kill that every
# acknowledged write is there and SQLite's integrity check says "ok". The
# same test runs 60 kills in `make test`; see tests/platform/store_crash_test.cpp.
#
#   scripts/store-crash.sh [KILLS [SEED]]      (defaults 200 and 17; dev build)
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
seed="${2:-17}"
binary="${TORNADO_TESTS_BINARY:-build/dev/tornado_tests}"
if [ ! -x "$binary" ]; then
  echo "store-crash: $binary not built; run: cmake --preset dev && cmake --build --preset dev" >&2
  exit 2
fi
TORNADO_STORE_KILLS="$kills" TORNADO_STORE_SEED="$seed" \
  "$binary" --gtest_filter='StoreCrash.*' --gtest_brief=1
