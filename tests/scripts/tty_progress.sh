#!/usr/bin/env bash
# gridhunt draws its live progress line only on a terminal, clears it at the
# end, and changes neither the report nor standard output.
set -euo pipefail
hunt="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
args=(-j 2 --last 200000)
prime=(2147483647 2 3 7 11 31 151 331)

# On a pseudo-terminal (script(1) merges both streams there).
script -qec "$hunt ${args[*]} tty.txt ${prime[*]}" /dev/null < /dev/null > tty.out
grep -q "gridhunt: [0-9]* of 200000 exponents (" tty.out
grep -q $'\r\033\[Ktotal time elapsed' tty.out

# Not on a terminal: nothing on standard error.
"$hunt" "${args[@]}" plain.txt "${prime[@]}" > plain.out 2> plain.err
[ ! -s plain.err ]
blank() { sed -E 's/^time\t[0-9]+\t/time\t-\t/' "$1"; }
diff <(blank tty.txt) <(blank plain.txt)
diff <(tr -d '\r' < tty.out | sed -E 's/.*\x1b\[K//' | cut -f1) <(cut -f1 plain.out)
echo "live progress on a terminal only; report and output unchanged"
