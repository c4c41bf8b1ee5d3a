#!/bin/sh
# The full crash campaign: QUORVEL_CRASH_KILLS (default 1000) SIGKILLs at random moments of
# save loops, rotations, writes, merges and syncs, each followed by a start that must recover every
# secret reported saved, and the full-disk case (root: private mount namespace with a tmpfs).
# CTest runs the same test with a dozen kills.
#   scripts/crash-campaign.sh [BUILD_DIR]   (default build-dev)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-dev}
if [ ! -d "$BUILD" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j2 --target test_crash quorvel
QUORVEL_CRASH_KILLS=${QUORVEL_CRASH_KILLS:-1000} "$BUILD"/tests/test_crash
