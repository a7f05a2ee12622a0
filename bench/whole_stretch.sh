#!/usr/bin/env bash
# One-thread CPU time of a stretch of the whole exact search of 2^31-1 (the
# exponents FIRST .. FIRST + LENGTH - 1, below the middle of the range, where
# no inverse is left out) over dimensions 2..2, 2..6 and 2..8: the figures
# that stand for the whole range where a run on every core is too noisy.
#   bash bench/whole_stretch.sh [GRIDHUNT] [RUNS] [FIRST] [LENGTH] [CPU]
# RUNS defaults to 5, FIRST to 10^9, LENGTH to 2*10^7; CPU pins the runs
# (taskset) to one core, by default 1.  Each figure is the median of RUNS
# runs; the whole range holds some 53.5 such stretches.
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-5}"
first="${3:-1000000000}"
length="${4:-20000000}"
cpu="${5:-1}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

factors=(2 3 7 11 31 151 331)
last=$((first + length - 1))
k="$(coprime "$first" "$last" "${factors[@]}")"
echo "gridhunt -j 1 --exact, 2^31-1, exponents $first .. $last ($k candidates)," \
   "core $cpu, RUNS = $runs"
printf "%-6s %9s %9s %13s\n" dims "wall [s]" "cpu [s]" "ns/candidate"
for dims in 2 6 8; do
   r="$(medians taskset -c "$cpu" "$hunt" -j 1 --exact --dims "$dims" --first "$first" \
      --last "$last" "$tmp/report" 2147483647 "${factors[@]}")"
   read -r w u <<<"$r"
   printf "%-6s %9.3f %9.3f %13.1f\n" "2..$dims" "$w" "$u" "$(calc "$u / $k * 10^9")"
done
