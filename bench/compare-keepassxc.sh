#!/bin/sh
# Times the brief lookup (quorvel -n NAME -w PASSWORD) against `keepassxc-cli show` on the same
# 10,000 entries, with both key derivations tuned to about 100 ms, and prints the ratio.
#   bench/compare-keepassxc.sh [BUILD_DIR]   (default build-rel, a Release build with
#                                            -DQUORVEL_BENCH=ON; it builds what it needs)
# keepassxc is not a dependency of the project or its tests: this script installs it when run as
# root, and otherwise says how.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-rel}
N=10000
RUNS=${RUNS:-7}
NAME="Secret 5000"
PW="Bench master 7"

if ! command -v keepassxc-cli >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y keepassxc >/dev/null || { apt-get update >/dev/null && apt-get install -y keepassxc >/dev/null; }
  else
    echo "keepassxc-cli is missing: sudo apt-get install keepassxc" >&2
    exit 1
  fi
fi

if [ ! -d "$BUILD" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j2 --target quorvel database_bench make_bench_vault_tool >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Our digest at hash cycles 18, then the cycles nearest to 100 ms (each cycle doubles it).
T18=$("$BUILD"/bench/database_bench --benchmark_filter=BM_UnlockCycles18 --benchmark_format=csv 2>/dev/null |
      awk -F, '/BM_UnlockCycles18/ { print $4 }')   # real time, ms
CYCLES=$(awk -v t="$T18" 'BEGIN { c = 18 + log(100 / t) / log(2); c = int(c + 0.5); if (c < 1) c = 1; print c }')
echo "quorvel: digest at cycles 18 = ${T18} ms; using hash cycles $CYCLES (about 100 ms)"

"$BUILD"/bench/make_bench_vault_tool "$WORK/q" "$N" "$CYCLES" "$WORK/entries.xml"

# keepassxc: import the same entries, with its key derivation tuned to 100 ms.
printf '%s\n%s\n' "$PW" "$PW" | keepassxc-cli import -q -p -t 100 "$WORK/entries.xml" "$WORK/k.kdbx" >/dev/null

now_ms() { date +%s%N | awk '{ printf "%.3f", $1 / 1000000 }'; }

# Median wall time of RUNS runs of a command, in ms.
median_ms() {
  i=0
  : >"$WORK/times"
  while [ $i -lt "$RUNS" ]; do
    t0=$(now_ms)
    "$@" >/dev/null 2>&1 </dev/null || { echo "failed: $*" >&2; exit 1; }
    t1=$(now_ms)
    echo "$t1 - $t0" | bc >>"$WORK/times"
    i=$((i + 1))
  done
  sort -n "$WORK/times" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}


Q=$(median_ms "$BUILD"/src/quorvel -x "$WORK/q" -n "$NAME" -w "$PW")
K=$(median_ms sh -c "printf '%s\n' '$PW' | keepassxc-cli show -q -s -a Password '$WORK/k.kdbx' '$NAME'")
echo "quorvel brief lookup:   ${Q} ms (median of $RUNS)"
echo "keepassxc-cli show:     ${K} ms (median of $RUNS)"
echo "ratio: $(echo "scale=3; $Q / $K" | bc) (target 0.2 or less)"
