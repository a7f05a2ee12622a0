#!/usr/bin/env bash
# One-thread cost per candidate of gridhunt's searches over the exponents
# e = 1..E of the primitive root (LLL estimates and --exact, dimensions 2..8)
# at 2^31-1, 2^61-1 and 2^127-1, and the wall time of single gridmeter runs:
# --exact in dimensions 2..24 at 2^64-59 and 2^127-1, and the start-up
# (gridmeter --version).
#   bash bench/per_candidate.sh [GRIDHUNT] [GRIDMETER] [RUNS] [SCALE]
# RUNS defaults to 3 and SCALE to 1; SCALE divides the ranges E (SCALE = 10
# makes a quick run). Every figure is the median of RUNS runs. A candidate is an
# exponent in 1..E coprime to m - 1, counted exactly by inclusion and exclusion
# over the primes of m - 1. The whole default run takes some 2 minutes on one
# core; pin it to a free one (taskset -c N bash bench/per_candidate.sh) to keep
# it away from other work.
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
meter="${2:-build/gridmeter}"
runs="${3:-3}"
scale="${4:-1}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

#      name    E         modulus and the primes of m - 1
cases=("2^31-1  10000000 2147483647 2 3 7 11 31 151 331"
   "2^61-1  10000000 2305843009213693951 2 3 5 7 11 13 31 41 61 151 331 1321"
   "2^127-1 1000000  170141183460469231731687303715884105727 2 3 7 19 43 73 127 337 5419 92737 649657 77158673929")
echo "gridhunt -j 1, dimensions 2..8, exponents e = 1..E, RUNS = $runs, SCALE = $scale;" \
   "cpu = user + system time"
printf "%-8s %-8s %10s %11s %9s %9s %13s\n" mode modulus E candidates "wall [s]" "cpu [s]" \
   "us/candidate"
for mode in exact estimate; do
   if [ "$mode" = exact ]; then x=(--exact); else x=(); fi
   for c in "${cases[@]}"; do
      read -r name last m primes <<<"$c"
      read -r -a factors <<<"$primes"
      e=$((last / scale))
      [ "$e" -ge 1 ] || e=1
      k="$(coprime 1 "$e" "${factors[@]}")"
      r="$(medians "$hunt" -j 1 "${x[@]}" --last "$e" "$tmp/report" "$m" "${factors[@]}")"
      read -r w u <<<"$r"
      printf "%-8s %-8s %10d %11d %9.3f %9.3f %13.4f\n" "$mode" "$name" "$e" "$k" "$w" "$u" \
         "$(calc "$u / $k * 10^6")"
   done
done

# Single runs of gridmeter, start-up included: a fixed multiplier a mod m.
hex() { echo "ibase = 16; $1" | BC_LINE_LENGTH=0 bc; }
#      name    modulus                                 multiplier (hex, taken mod m)
meters=("2^64-59 18446744073709551557                    2360ED051FC65DA4"
   "2^127-1 170141183460469231731687303715884105727 2360ED051FC65DA44385DF649FCCF645")
echo
echo "gridmeter, wall and cpu time per run (median of $runs)"
printf "%-30s %-8s %-40s %9s %9s\n" run modulus multiplier "wall [ms]" "cpu [ms]"
for c in "${meters[@]}"; do
   read -r name m h <<<"$c"
   a="$(echo "$(hex "$h") % $m" | BC_LINE_LENGTH=0 bc)"
   r="$(medians "$meter" --exact "$tmp/report" 24 "$a" "$m")"
   read -r w u <<<"$r"
   printf "%-30s %-8s %-40s %9.1f %9.1f\n" "--exact, dimensions 2..24" "$name" "$a" \
      "$(calc "$w * 1000")" "$(calc "$u * 1000")"
   printf "%-39s %s\n" "" "(0x$h mod m)"
done
# --version prints no "total time elapsed": time it by hand.
for _ in $(seq "$runs"); do
   start="$(date +%s.%N)"
   "$meter" --version >/dev/null
   end="$(date +%s.%N)"
   calc "$end - $start"
done >"$tmp/runs"
printf "%-30s %-8s %-40s %9.1f\n" "start-up (--version)" "" "" \
   "$(calc "$(median <"$tmp/runs") * 1000")"
echo
echo "total: ${SECONDS} s"
