# shellcheck shell=bash disable=SC2154
# What the benchmark scripts share; sourced after they set tmp (a scratch
# folder) and runs (how many runs a median takes).

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
calc() { echo "$*" | bc -l; }
# Seconds as bash's times prints them (1m2.345s).
seconds() { echo "$1" | awk -Fm '{sub("s", "", $2); print $1 * 60 + $2}'; }
# One run of a program: its wall time and its CPU time (user + system of all
# its threads).  A run that does not end with its time line stops the script.
measure() {
   local start end user sys
   start="$(date +%s.%N)"
   (
      "$@" >"$tmp/out"
      times >"$tmp/times"
   )
   end="$(date +%s.%N)"
   grep -q "^total time elapsed" "$tmp/out" || { echo "failed: $*" >&2; exit 1; }
   read -r user sys < <(sed -n 2p "$tmp/times")
   echo "$(calc "$end - $start") $(calc "$(seconds "$user") + $(seconds "$sys")")"
}
# The median wall and CPU times of runs runs.
medians() {
   local i
   for i in $(seq "$runs"); do measure "$@"; done >"$tmp/runs"
   echo "$(cut -d' ' -f1 "$tmp/runs" | median) $(cut -d' ' -f2 "$tmp/runs" | median)"
}
# The exponents in first..last coprime to m - 1 (the primes of m - 1 follow),
# by inclusion and exclusion: c(n, i) counts 1..n free of the primes from p[i].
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
