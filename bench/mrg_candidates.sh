#!/usr/bin/env bash
# Cost per candidate of gridhunt --mrg on one thread: samples of order-3
# MRGs with the zero pattern of MRG32k3a's first component, (0, +, -), modulo
# the 31-bit prime 2^31-1 and the 63-bit prime 2^63-25, exact and estimated,
# by the minimum over dimensions 4..T for T = 8, 16, 32.  A candidate is a
# draw: most are abandoned in the first dimensions above the order.
#   bash bench/mrg_candidates.sh [GRIDHUNT] [RUNS] [DRAWS]
# RUNS defaults to 3, DRAWS to 20000; every figure is the median of RUNS
# runs.  Pin it to a free core (taskset -c N bash bench/mrg_candidates.sh).
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-3}"
draws="${3:-20000}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

echo "gridhunt --mrg -j 1, pattern 0,+,-, --sample $draws, RUNS = $runs; cpu = user + system time"
printf "%-8s %-8s %5s %9s %9s %13s\n" mode modulus dims "wall [s]" "cpu [s]" "us/candidate"
for mode in exact estimate; do
   if [ "$mode" = exact ]; then x=(--exact); else x=(); fi
   for m in "2^31-1 2147483647" "2^63-25 9223372036854775783"; do
      read -r name modulus <<<"$m"
      for dims in 8 16 32; do
         r="$(medians "$hunt" -j 1 --mrg "${x[@]}" --dims "$dims" --sample "$draws" \
            "$tmp/report" 0,+,- "$modulus")"
         read -r w u <<<"$r"
         printf "%-8s %-8s %5d %9.3f %9.3f %13.2f\n" "$mode" "$name" "$dims" "$w" "$u" \
            "$(calc "$u / $draws * 10^6")"
      done
   done
done
