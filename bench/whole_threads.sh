#!/usr/bin/env bash
# How gridhunt -j JOBS scales on a stretch of the whole exact search of
# 2^31-1 (dims 2..6, the exponents FIRST .. LAST): one thread, JOBS threads,
# and JOBS independent one-thread runs over JOBS pieces of the stretch started
# together, which is the most a machine lends JOBS threads at once (on a
# shared VM well below JOBS times one thread).
#   bash bench/whole_threads.sh [GRIDHUNT] [JOBS] [RUNS] [FIRST] [LAST]
# JOBS defaults to every core, RUNS to 1, the stretch to 1 .. 5*10^8.
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
jobs="${2:-$(nproc)}"
runs="${3:-1}"
first="${4:-1}"
last="${5:-500000000}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

m=(2147483647 2 3 7 11 31 151 331)
# JOBS runs of -j 1 over the pieces, together: the wall time of the last and
# the CPU time of all.
together() {
   local start end i a b n=$((last - first + 1))
   start="$(date +%s.%N)"
   (
      for i in $(seq 0 $((jobs - 1))); do
         a=$((first + i * n / jobs))
         b=$((first + (i + 1) * n / jobs - 1))
         "$hunt" -j 1 --exact --dims 6 --first "$a" --last "$b" "$tmp/piece$i" "${m[@]}" \
            >"$tmp/out$i" &
      done
      wait
      times >"$tmp/times"
   )
   end="$(date +%s.%N)"
   read -r user sys < <(sed -n 2p "$tmp/times")
   echo "$(calc "$end - $start") $(calc "$(seconds "$user") + $(seconds "$sys")")"
}

echo "gridhunt --exact --dims 6, 2^31-1, exponents $first .. $last, RUNS = $runs"
printf "%-28s %9s %9s %9s\n" run "wall [s]" "cpu [s]" speed-up
read -r w1 u1 <<<"$(medians "$hunt" -j 1 --exact --dims 6 --first "$first" --last "$last" \
   "$tmp/report" "${m[@]}")"
printf "%-28s %9.2f %9.1f %9.2f\n" "-j 1" "$w1" "$u1" 1
read -r wj uj <<<"$(medians "$hunt" -j "$jobs" --exact --dims 6 --first "$first" --last "$last" \
   "$tmp/report" "${m[@]}")"
printf "%-28s %9.2f %9.1f %9.2f\n" "-j $jobs" "$wj" "$uj" "$(calc "$w1 / $wj")"
for _ in $(seq "$runs"); do together; done >"$tmp/together"
wa="$(cut -d' ' -f1 "$tmp/together" | median)"
ua="$(cut -d' ' -f2 "$tmp/together" | median)"
printf "%-28s %9.2f %9.1f %9.2f\n" "$jobs runs of -j 1, together" "$wa" "$ua" "$(calc "$w1 / $wa")"
echo "-j $jobs: $(calc "$w1 / $wj / $jobs" | cut -c1-5) of $jobs times one thread," \
   "$(calc "$wa / $wj" | cut -c1-5) of the independent runs"
