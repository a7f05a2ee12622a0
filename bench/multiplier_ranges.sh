#!/usr/bin/env bash
# What a search over a range of multipliers costs per candidate, against the
# search over the exponents of a primitive root at the same prime modulus
# (LLL estimates and --exact, dimensions 2..8, each run of about 1-3 s at 15
# jobs), and the exact search of the 32-bit multipliers modulo 2^64, LCG and
# MCG, from four stretches of STRETCH positions spread over the range,
# extrapolated to the whole.
#   bash bench/multiplier_ranges.sh [GRIDHUNT] [RUNS] [JOBS] [STRETCH] [WHOLE]
# RUNS defaults to 3, JOBS to nproc, STRETCH to 2^22 (at most a quarter of 2^28).
# WHOLE = whole also runs the whole LCG search (2^29 candidates: some 13
# minutes on 15 cores, and a report of 1.2 GB in TMPDIR, deleted at the end);
# WHOLE = both the whole MCG search as well (2^28, about a minute).
# Without WHOLE the script takes some 5 minutes on 15 cores.
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-3}"
jobs="${3:-$(nproc)}"
length="${4:-4194304}"
whole="${5:-}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
# The share of the integers coprime to m - 1: prod (1 - 1/p).
density() {
   local q e="1"
   for q in "$@"; do e="$e * (1 - 1 / $q)"; done
   calc "$e"
}

# 1. Per candidate: every integer of a range is a candidate (the primitive
# root test comes only before an improvement is kept), of the exponents only
# those coprime to m - 1. Each modulus and mode runs, at about the same number
# of candidates (the sizes are per job):
#  - the exponents from 1 (median of RUNS runs);
#  - the exponents, and a range of multipliers, from each of RUNS starts spread
#    over 1..m-1, the times summed: a run's bound rises with the best of its
#    admissible candidates, a matter of luck as much as of the search, and the
#    spread evens the luck out. The starts are frac(i phi) (m-1), i = 1..RUNS,
#    phi the golden ratio: a range near a fraction p/q of m with a small q
#    (m/2, m/4, ...) is made of poor multipliers (x1 + a x2 = 0 mod m has the
#    short solution x2 = q), whose low bound lets every one of them run through
#    all dimensions: several times the cost per candidate, like the tiny
#    multipliers at the start of 1..m-1;
#  - seeded with the best multiplier a0 = g^e0 of those far exponents, the
#    exponents from e0 and the range from a0 (median of RUNS runs), which judge
#    nearly every candidate against the same bound, a0's, from the start.
#      modulus             estimate exact   primes of m - 1
cases=("2147483647          400000   1600000 2 3 7 11 31 151 331"
   "2305843009213693951 120000   700000  2 3 5 7 11 13 31 41 61 151 331 1321")
# Count candidates and "wall cpu": "wall cpu" and the CPU microseconds per
# candidate.
per() {
   local w u
   read -r w u <<<"$2"
   echo "$w $u $(calc "$u / $1 * 10^6")"
}
row() {   # label, count, "wall cpu per-candidate", reference per candidate
   local w u p
   read -r w u p <<<"$3"
   printf "%-7s %-8s %-22s %10d %8.3f %8.2f %10.3f %10.3f %6.2f\n" "$name" "$mode" "$1" "$2" "$w" \
      "$u" "$p" "$(calc "$w * $jobs / $2 * 10^6")" "$(calc "$p / $4")"
}
echo "per candidate: $jobs jobs, dimensions 2..8, RUNS = $runs;" \
   "cpu = user + system time of all threads"
printf "%-7s %-8s %-22s %10s %8s %8s %10s %10s %6s\n" modulus mode search candidates \
   "wall [s]" "cpu [s]" "us (cpu)" "us (wall)" ratio
for c in "${cases[@]}"; do
   read -r m size_est size_exact primes <<<"$c"
   read -r -a factors <<<"$primes"
   name="2^$(calc "l($m + 1) / l(2)" | xargs printf "%.0f")-1"
   share="$(density "${factors[@]}")"
   starts=()
   for i in $(seq "$runs"); do
      starts+=("$(echo "scale = 40; f = $i * (1 + sqrt(5)) / 2; scale = 0; f = f - f / 1
         f * ($m - 1) / 1" | bc)")
   done
   for mode in estimate exact; do
      if [ "$mode" = exact ]; then n=$((size_exact * jobs)); x=(--exact); else n=$((size_est * jobs)); x=(); fi
      e="$(calc "$n / $share" | xargs printf "%.0f")"   # about n coprime exponents
      for i in "${!starts[@]}"; do   # room for the stretch below m
         [ "${starts[i]}" -lt $((m - 1 - e)) ] || starts[i]=$((m - 1 - e))
      done
      k1="$(coprime 1 "$e" "${factors[@]}")"
      r="$(medians "$hunt" -j "$jobs" "${x[@]}" --last "$e" /dev/null "$m" "${factors[@]}")"
      t1="$(per "$k1" "$r")"
      kf=0 wf=0 uf=0 wa=0 ua=0 seed=""
      for s in "${starts[@]}"; do
         kf=$((kf + $(coprime "$s" "$((s + e - 1))" "${factors[@]}")))
         r="$(measure "$hunt" -j "$jobs" "${x[@]}" --first "$s" --last "$((s + e - 1))" "$tmp/far" "$m" \
            "${factors[@]}")"
         read -r w u <<<"$r"
         wf="$(calc "$wf + $w")" uf="$(calc "$uf + $u")"
         r="$(measure "$hunt" -j "$jobs" "${x[@]}" --min-multiplier "$s" --max-multiplier "$((s + n - 1))" \
            /dev/null "$m" "${factors[@]}")"
         read -r w u <<<"$r"
         wa="$(calc "$wa + $w")" ua="$(calc "$ua + $u")"
         # The best improvement of these exponents whose range fits below m.
         while read -r what _ nn pos _ l merit; do
            [ "$what" = time ] && [ "$nn" = n ] && [ "$l" -le $((m - n)) ] && best="$merit $l $pos"
         done <"$tmp/far"
         seed="$(printf "%s\n" "$seed" "$best" | sort -g | tail -n 1)"
      done
      tf="$(per "$kf" "$wf $uf")"
      ta="$(per $((n * runs)) "$wa $ua")"
      read -r _ a0 e0 <<<"$seed"
      ks="$(coprime "$e0" "$((e0 + e - 1))" "${factors[@]}")"
      r="$(medians "$hunt" -j "$jobs" "${x[@]}" --first "$e0" --last "$((e0 + e - 1))" /dev/null "$m" \
         "${factors[@]}")"
      ts="$(per "$ks" "$r")"
      r="$(medians "$hunt" -j "$jobs" "${x[@]}" --min-multiplier "$a0" --max-multiplier "$((a0 + n - 1))" \
         /dev/null "$m" "${factors[@]}")"
      tr="$(per "$n" "$r")"
      read -r _ _ pf <<<"$tf"
      read -r _ _ ps <<<"$ts"
      row "e = 1..$e" "$k1" "$t1" "$pf"
      row "e = far + 0..$((e - 1))" "$kf" "$tf" "$pf"
      row "a = far + 0..$((n - 1))" $((n * runs)) "$ta" "$pf"
      row "e = e0 + 0..$((e - 1))" "$ks" "$ts" "$ps"
      row "a = a0 + 0..$((n - 1))" "$n" "$tr" "$ps"
      printf "%-7s %-8s a0 = %s = g^e0, e0 = %s\n" "$name" "$mode" "$a0" "$e0"
   done
   printf "%-7s far = %s\n" "$name" "${starts[*]}"
done
echo "ratio: per candidate, the first three rows against the far exponents, the last two"
echo "against the seeded exponents. Every exponent counted is admissible, but only a share"
printf "of %s (2^31-1) and %s (2^61-1) of a range's integers are primitive roots, so the\n" \
   "$(density 2 3 7 11 31 151 331 | xargs printf "%.3f")" \
   "$(density 2 3 5 7 11 13 31 41 61 151 331 1321 | xargs printf "%.3f")"
echo "unseeded range's bound rises more slowly: its best is the best of fewer admissible"
echo "multipliers. The seeded pair removes that difference; the exponents from 1 begin with"
echo "a few tiny multipliers (g^e < m for e < log_g m), cheap to reject."

# 2. The exact search of the 32-bit multipliers modulo 2^64: a = 1 mod 4 (LCG,
# 2^29 candidates) and, with --mcg, a = 5 mod 8 on the lattice of 2^62 (2^28).
# Along the range the best merit rises with the dimension-2 value, nearly
# a / (1.0746 * 2^32), so the cost per candidate need not stay the same: the
# stretches start at 0, 1/4, 1/2 and 3/4 of the range.
stretch() {   # gridhunt's options: wall, cpu, improvements, the best and its merit
   local report="$tmp/report" w u
   local r
   r="$(measure "$hunt" -j "$jobs" "$@" "$report" 2^64)"
   read -r w u <<<"$r"
   echo "$w $u $(awk '$1 == "time" && $3 == "n"' "$report" | wc -l) $(tail -n 1 "$report" | cut -f 4,5)"
   rm -f "$report"
}
echo
echo "exact search of the 32-bit multipliers mod 2^64, $jobs jobs, dimensions 2..8, one run each"
printf "%-4s %-22s %9s %9s %10s %12s %11s %9s\n" gen positions "wall [s]" "cpu [s]" "us (cpu)" \
   improvements best merit
for gen in lcg mcg; do
   if [ "$gen" = lcg ]; then total=$((1 << 29)); g=(); else total=$((1 << 28)); g=(--mcg); fi
   sw=0 su=0
   for q in 0 1 2 3; do
      first=$((q * total / 4 + 1))
      r="$(stretch "${g[@]}" --exact --bits 32 --first "$first" --last "$((first + length - 1))")"
      read -r w u k a merit <<<"$r"
      printf "%-4s %-22s %9.2f %9.1f %10.2f %12d %11s %9s\n" "$gen" "$first + 0..$((length - 1))" \
         "$w" "$u" "$(calc "$u / $length * 10^6")" "$k" "$a" "$merit"
      sw="$(calc "$sw + $w")" su="$(calc "$su + $u")"
   done
   printf "%-4s %-22s %9.0f %9.0f %10.2f   extrapolated from the 4 stretches\n" "$gen" \
      "1..$total" "$(calc "$sw / (4 * $length) * $total")" "$(calc "$su / (4 * $length) * $total")" \
      "$(calc "$su / (4 * $length) * 10^6")"
   if [ "$whole" = whole ] && [ "$gen" = lcg ] || [ "$whole" = both ]; then
      r="$(stretch "${g[@]}" --exact --bits 32 --last "$total")"
      read -r w u k a merit <<<"$r"
      printf "%-4s %-22s %9.0f %9.0f %10.2f %12d %11s %9s\n" "$gen" "1..$total (whole)" "$w" "$u" \
         "$(calc "$u / $total * 10^6")" "$k" "$a" "$merit"
   fi
done
