#!/usr/bin/env bash
# Wall and CPU time of the whole exact search of 2^31-1 (every exponent
# 1 .. m-2, the search of Fishman and Moore) over dimensions 2..6 and 2..8.
#   bash bench/whole_range.sh [GRIDHUNT] [JOBS] [RUNS]
# JOBS defaults to every core and RUNS to 1; each figure is the median of
# RUNS runs.  A run takes some seconds of wall time on 15 cores, some
# minutes of CPU time.  DIMS (environment) lists the highest dimensions, by
# default "6 8"; DIMS="2 6 8" adds the plane alone.
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
jobs="${2:-$(nproc)}"
runs="${3:-1}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

echo "gridhunt -j $jobs --exact, 2^31-1, exponents 1 .. 2^31-2, RUNS = $runs"
printf "%-6s %9s %9s %-12s %s\n" dims "wall [s]" "cpu [s]" best merit
for dims in ${DIMS:-6 8}; do
   r="$(medians "$hunt" -j "$jobs" --exact --dims "$dims" --last 2147483646 "$tmp/report" \
      2147483647 2 3 7 11 31 151 331)"
   read -r w u <<<"$r"
   read -r best merit < <(tail -1 "$tmp/report" | cut -f4,5)
   printf "%-6s %9.2f %9.1f %-12s %s\n" "2..$dims" "$w" "$u" "$best" "$merit"
done
