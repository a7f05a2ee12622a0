#!/usr/bin/env bash
# What a search over a range of multipliers costs per candidate, against the
# search over the exponents of a primitive root at the same prime modulus
# (median of RUNS runs, LLL estimates and --exact, dimensions 2..8), and the
# exact search of the 32-bit LCG multipliers modulo 2^64, from a few
# stretches of PART positions spread over the range, extrapolated to the whole.
#   bash bench/multiplier_ranges.sh [GRIDHUNT] [RUNS] [JOBS] [PART] [WHOLE]
# JOBS defaults to nproc, PART to 2^22; WHOLE = whole also runs the whole LCG
# search (2^29 candidates: tens of minutes, and a report of several GB in
# TMPDIR, deleted at the end), WHOLE = both the MCG search as well (2^28).
set -euo pipefail
shopt -s inherit_errexit
hunt="${1:-build/gridhunt}"
runs="${2:-3}"
jobs="${3:-$(nproc)}"
part="${4:-4194304}"
whole="${5:-}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
calc() { echo "$*" | bc -l; }
# Seconds as bash's times prints them (1m2.345s).
seconds() { echo "$1" | awk -Fm '{sub("s", "", $2); print $1 * 60 + $2}'; }
# One run: its wall time and its CPU time (user + system of all its threads).
measure() {
   local start end
   start="$(date +%s.%N)"
   (
      "$hunt" "$@" >"$tmp/out"
      times >"$tmp/times"
   )
   grep -q "^total time elapsed" "$tmp/out" || { echo "failed: $hunt $*" >&2; exit 1; }
   end="$(date +%s.%N)"
   local user sys
   read -r user sys < <(sed -n 2p "$tmp/times")
   echo "$(calc "$end - $start") $(calc "$(seconds "$user") + $(seconds "$sys")")"
}
# The median wall and CPU times of RUNS runs.
medians() {
   local i
   for i in $(seq "$runs"); do measure "$@"; done >"$tmp/runs"
   echo "$(cut -d' ' -f1 "$tmp/runs" | median) $(cut -d' ' -f2 "$tmp/runs" | median)"
}

# The exponents in first..last coprime to m - 1 (its primes in p[]), by
# inclusion and exclusion: c(n, i) counts 1..n free of the primes from p[i].
coprime() {
   local first="$1" last="$2" i=0 q
   shift 2
   {
      echo "scale = 0"
      for q in "$@"; do echo "p[$i] = $q"; i=$((i + 1)); done
      echo "k = $i"
      echo "define c(n, i) {
         if (n == 0) return 0
         if (i == k) return n
         return c(n, i + 1) - c(n / p[i], i + 1)
      }"
      echo "c($last, 0) - c($first - 1, 0)"
   } | BC_LINE_LENGTH=0 bc
}
# 10^k for a power of ten, else the number itself.
short() { [[ "$1" =~ ^10*$ ]] && [ "$1" != 1 ] && echo "10^$((${#1} - 1))" || echo "$1"; }
# The share of the integers coprime to m - 1: prod (1 - 1/p).
density() {
   local q e="1"
   for q in "$@"; do e="$e * (1 - 1 / $q)"; done
   calc "$e"
}

# 1. Per candidate: every integer of a range is a candidate (the primitive
# root test comes only before an improvement is kept), of the exponents only
# those coprime to m - 1. Each modulus and mode runs, at about the same number
# of candidates (the sizes are per job): the exponents from 1; the exponents
# and a range of multipliers from far into 1..m-1; and, seeded with the best
# multiplier a0 = g^e0 of those far exponents, the exponents from e0 and the
# range from a0, which both judge nearly every candidate against the bound of
# a0 from the start.
#      modulus             far                  estimate exact   primes of m - 1
cases=("2147483647          1000000000           400000   1600000 2 3 7 11 31 151 331"
   "2305843009213693951 1000000000000000000  120000   700000  2 3 5 7 11 13 31 41 61 151 331 1321")
# The median wall and CPU times and the CPU microseconds per candidate of a
# run of count candidates.
timed() {
   local count="$1" r w u
   shift
   r="$(medians -j "$jobs" "${x[@]}" "$@")"
   read -r w u <<<"$r"
   echo "$w $u $(calc "$u / $count * 10^6")"
}
row() {   # label, count, wall, cpu, per candidate, reference per candidate
   printf "%-7s %-8s %-26s %10d %8.3f %8.2f %10.3f %10.3f %6.2f\n" "$name" "$mode" "$1" "$2" "$3" \
      "$4" "$5" "$(calc "$3 * $jobs / $2 * 10^6")" "$(calc "$5 / $6")"
}
echo "per candidate: $jobs jobs, dimensions 2..8, median of $runs runs;" \
   "cpu = user + system time of all threads"
printf "%-7s %-8s %-26s %10s %8s %8s %10s %10s %6s\n" modulus mode search candidates \
   "wall [s]" "cpu [s]" "us (cpu)" "us (wall)" ratio
for c in "${cases[@]}"; do
   read -r m far size_est size_exact primes <<<"$c"
   read -r -a factors <<<"$primes"
   name="2^$(calc "l($m + 1) / l(2)" | xargs printf "%.0f")-1"
   share="$(density "${factors[@]}")"
   for mode in estimate exact; do
      if [ "$mode" = exact ]; then n=$((size_exact * jobs)); x=(--exact); else n=$((size_est * jobs)); x=(); fi
      e="$(calc "$n / $share" | xargs printf "%.0f")"   # about n coprime exponents
      f="$(short "$far")"
      k1="$(coprime 1 "$e" "${factors[@]}")"
      t1="$(timed "$k1" --last "$e" /dev/null "$m" "${factors[@]}")"
      kf="$(coprime "$far" "$((far + e - 1))" "${factors[@]}")"
      tf="$(timed "$kf" --first "$far" --last "$((far + e - 1))" "$tmp/far" "$m" "${factors[@]}")"
      ta="$(timed "$n" --min-multiplier "$far" --max-multiplier "$((far + n - 1))" /dev/null "$m" \
         "${factors[@]}")"
      # The seed: the best improvement of the far exponents whose range fits below m.
      a0="" e0=""
      while read -r what _ nn pos _ l _; do
         [ "$what" = time ] && [ "$nn" = n ] && [ "$l" -le $((m - n)) ] && a0="$l" e0="$pos"
      done <"$tmp/far"
      ks="$(coprime "$e0" "$((e0 + e - 1))" "${factors[@]}")"
      ts="$(timed "$ks" --first "$e0" --last "$((e0 + e - 1))" /dev/null "$m" "${factors[@]}")"
      tr="$(timed "$n" --min-multiplier "$a0" --max-multiplier "$((a0 + n - 1))" /dev/null "$m" \
         "${factors[@]}")"
      read -r _ _ pf <<<"$tf"
      read -r _ _ ps <<<"$ts"
      row "e = 1..$e" "$k1" $t1 "$pf"
      row "e = $f + 0..$((e - 1))" "$kf" $tf "$pf"
      row "a = $f + 0..$((n - 1))" "$n" $ta "$pf"
      row "e = e0 + 0..$((e - 1))" "$ks" $ts "$ps"
      row "a = a0 + 0..$((n - 1))" "$n" $tr "$ps"
      printf "%-7s %-8s seeds: a0 = %s = g^e0, e0 = %s\n" "$name" "$mode" "$a0" "$e0"
   done
done
echo "ratio: per candidate, the first three rows against the far exponents, the last two"
echo "against the seeded exponents. A run begins with no bound, which then rises with the"
echo "best of the admissible candidates seen: every exponent counted is admissible, but only"
printf "a share of %s (2^31-1) and %s (2^61-1) of the range's integers are primitive roots,\n" \
   "$(density 2 3 7 11 31 151 331 | xargs printf "%.3f")" \
   "$(density 2 3 5 7 11 13 31 41 61 151 331 1321 | xargs printf "%.3f")"
echo "so the unseeded range runs under a lower bound. The seeded pair starts both at the same"
echo "bound, the far exponents' best multiplier; the exponents from 1 begin with a few tiny"
echo "multipliers (g^e < m for e < log_g m), cheap to reject."

# 2. The exact search of the 32-bit multipliers modulo 2^64: a = 1 mod 4 (LCG,
# 2^29 candidates) and, with --mcg, a = 5 mod 8 on the lattice of 2^62 (2^28).
# Along the range the best merit rises with the dimension-2 value, nearly
# a / (1.0746 * 2^32), so the cost per candidate need not stay the same: the
# stretches start at 0, 1/4, 1/2 and 3/4 of the range.
stretch() {   # gridhunt's options: wall, cpu, improvements, the best and its merit
   local report="$tmp/report" w u
   local r
   r="$(measure -j "$jobs" "$@" "$report" 2^64)"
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
      r="$(stretch "${g[@]}" --exact --bits 32 --first "$first" --last "$((first + part - 1))")"
      read -r w u k a merit <<<"$r"
      printf "%-4s %-22s %9.2f %9.1f %10.2f %12d %11s %9s\n" "$gen" "$first + 0..$((part - 1))" \
         "$w" "$u" "$(calc "$u / $part * 10^6")" "$k" "$a" "$merit"
      sw="$(calc "$sw + $w")" su="$(calc "$su + $u")"
   done
   printf "%-4s %-22s %9.0f %9.0f %10.2f   extrapolated from the 4 stretches\n" "$gen" \
      "1..$total" "$(calc "$sw / (4 * $part) * $total")" "$(calc "$su / (4 * $part) * $total")" \
      "$(calc "$su / (4 * $part) * 10^6")"
   if [ "$whole" = whole ] && [ "$gen" = lcg ] || [ "$whole" = both ]; then
      r="$(stretch "${g[@]}" --exact --bits 32 --last "$total")"
      read -r w u k a merit <<<"$r"
      printf "%-4s %-22s %9.0f %9.0f %10.2f %12d %11s %9s\n" "$gen" "1..$total (whole)" "$w" "$u" \
         "$(calc "$u / $total * 10^6")" "$k" "$a" "$merit"
   fi
done
