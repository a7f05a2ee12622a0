#!/usr/bin/env bash
# One-thread cost per candidate of gridhunt's searches with the figure of
# merit over dimensions 2..8, 2..16, 2..32 and 2..48 (--dims 8 .. 48), in
# exact and estimate mode, at 2^31-1 and 2^61-1, and of the same searches
# keeping a table of the 100 best (--table --top 100).  Candidates abandoned
# in the low dimensions never reach the high ones, so the cost should barely
# grow.  Then the time of gridmeter --exact to 48 on one multiplier each of
# 2^31-1, 2^64-59 and 2^127-1.
#   bash bench/high_dims.sh [GRIDHUNT] [RUNS] [SCALE] [GRIDMETER] [DIMS]
# RUNS defaults to 3, SCALE to 1 (SCALE divides the range), GRIDMETER to
# build/gridmeter and DIMS to "8 16 32" (add 48 for the searches to 48, whose
# exact tables of 100 take minutes); each figure is the median of RUNS runs.  Pin it to a free core
# (taskset -c N ...).
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-3}"
scale="${3:-1}"
meter="${4:-build/gridmeter}"
read -r -a dimensions <<<"${5:-8 16 32}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

#      name    E        modulus and the primes of m - 1
cases=("2^31-1 2000000 2147483647 2 3 7 11 31 151 331"
   "2^61-1 1000000 2305843009213693951 2 3 5 7 11 13 31 41 61 151 331 1321")
echo "gridhunt -j 1, exponents e = 1..E, RUNS = $runs, SCALE = $scale"
printf "%-8s %-7s %5s %-6s %10s %9s %13s\n" mode modulus dims table candidates "wall [s]" \
   "us/candidate"
for mode in exact estimate; do
   if [ "$mode" = exact ]; then x=(--exact); else x=(); fi
   for c in "${cases[@]}"; do
      read -r name last m primes <<<"$c"
      read -r -a factors <<<"$primes"
      e=$((last / scale))
      k="$(coprime 1 "$e" "${factors[@]}")"
      for dims in "${dimensions[@]}"; do
         for table in no top100; do
            t=()
            [ "$table" = no ] || t=(--table "$tmp/t.tsv" --top 100)
            read -r wall _ < <(medians "$hunt" "${x[@]}" "${t[@]}" --dims "$dims" --last "$e" \
               "$tmp/r.txt" "$m" "${factors[@]}")
            printf "%-8s %-7s %5s %-6s %10s %9.2f %13.3f\n" "$mode" "$name" "$dims" "$table" "$k" \
               "$wall" "$(calc "$wall * 1000000 / $k")"
         done
      done
   done
done

echo
echo "gridmeter --exact to 48, one multiplier a mod m, RUNS = $runs"
printf "%-8s %-40s %9s %9s\n" modulus multiplier "wall [s]" "cpu [s]"
#        name    modulus                                 multiplier
meters=("2^31-1 2147483647 16807"
   "2^64-59 18446744073709551557 2862933555777941757"
   "2^127-1 170141183460469231731687303715884105727 40002068597966290418735011137609306427")
for c in "${meters[@]}"; do
   read -r name m a <<<"$c"
   # (the multiplier of 2^127-1 is no primitive root, which gridmeter says on
   # standard error)
   read -r wall cpu < <(medians "$meter" --exact "$tmp/r.txt" 48 "$a" "$m" 2>/dev/null)
   printf "%-8s %-40s %9.2f %9.2f\n" "$name" "$a" "$wall" "$cpu"
done
