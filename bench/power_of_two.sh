#!/usr/bin/env bash
# One-thread cost per candidate of gridhunt's searches modulo powers of two,
# dimensions 2..8, exact (--exact) and estimated:
# - the 32-bit multipliers modulo 2^64 at positions 100000001..101000000 of
#   their range, the LCG (a = 1 mod 4) from no record and from --record 0.7,
#   and the MCG (a = 5 mod 8, the lattice of 2^62);
# - a sample of 10^6 64-bit multipliers modulo 2^128, LCG and MCG (the
#   lattice of 2^126).
#   bash bench/power_of_two.sh [GRIDHUNT] [RUNS] [SCALE]
# RUNS defaults to 3 and SCALE to 1 (SCALE divides the number of candidates;
# SCALE = 10 makes a quick run).  Every figure is the median of RUNS runs.
# The default run takes a few minutes on one core; pin it to a free one
# (taskset -c N bash bench/power_of_two.sh).
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-3}"
scale="${3:-1}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

n=$((1000000 / scale))
[ "$n" -ge 1 ] || n=1
first=100000001
last=$((first + n - 1))
range=(--bits 32 --first "$first" --last "$last")
sample=(--bits 64 --sample "$n")
#      name             options (word-split)
cases=("2^64-lcg         ${range[*]}"
   "2^64-lcg-rec0.7  ${range[*]} --record 0.7"
   "2^64-mcg         --mcg ${range[*]}"
   "2^128-lcg        ${sample[*]}"
   "2^128-mcg        --mcg ${sample[*]}")
echo "gridhunt -j 1, dimensions 2..8, $n candidates, RUNS = $runs; cpu = user + system time"
printf "%-16s %-8s %9s %9s %13s\n" job mode "wall [s]" "cpu [s]" "us/candidate"
for mode in exact estimate; do
   if [ "$mode" = exact ]; then x=(--exact); else x=(); fi
   for c in "${cases[@]}"; do
      read -r name opts <<<"$c"
      read -r -a o <<<"$opts"
      case "$name" in 2^64*) m=2^64 ;; *) m=2^128 ;; esac
      r="$(medians "$hunt" -j 1 "${x[@]}" "${o[@]}" "$tmp/report" "$m")"
      read -r w u <<<"$r"
      printf "%-16s %-8s %9.3f %9.3f %13.4f\n" "$name" "$mode" "$w" "$u" "$(calc "$u / $n * 10^6")"
   done
done
echo
echo "total: ${SECONDS} s"
