#!/bin/sh
# Installs what is missing, builds the program (build/) and starts it with the given arguments.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_TYPE=Release ./scripts/build.sh build -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=ON
exec ./build/src/quorvel "$@"
