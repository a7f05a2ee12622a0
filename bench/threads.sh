#!/usr/bin/env bash
# Wall-clock speed-up of gridhunt -j N over -j 1: the median of several runs
# over a range of a few hundred thousand exponents.
#   bash bench/threads.sh [GRIDHUNT] [LAST] [RUNS]
set -euo pipefail
hunt="${1:-build/gridhunt}"
last="${2:-1200000}"
runs="${3:-5}"
cores="$(nproc)"
args=(--last "$last" /dev/null 2147483647 2 3 7 11 31 151 331)

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
wall() {
   local start end
   start="$(date +%s.%N)"
   "$hunt" "$@" >/dev/null
   end="$(date +%s.%N)"
   echo "$end - $start" | bc -l
}

counts=(1 2 4 8 "$cores")
printf "%6s %10s %9s %11s\n" jobs "wall [s]" speed-up "per job"
base=""
for n in $(printf "%s\n" "${counts[@]}" | sort -n | uniq); do
   [ "$n" -le "$cores" ] || continue
   t="$(for _ in $(seq "$runs"); do wall -j "$n" "${args[@]}"; done | median)"
   [ -n "$base" ] || base="$t"
   printf "%6d %10.3f %9.2f %11.2f\n" "$n" "$t" "$(echo "$base / $t" | bc -l)" \
      "$(echo "$base / $t / $n" | bc -l)"
done
