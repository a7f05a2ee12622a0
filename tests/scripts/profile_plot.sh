#!/usr/bin/env bash
# profile_plot.sh draws one series per table with its label, one mark per
# change of norm, runs no label as a gnuplot command, and on every error says
# why in one line and leaves no output file.
#   bash tests/profile_plot.sh [path/to/profile_plot.sh]
set -euo pipefail
plot="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/profile_plot.sh}"
plot="$(cd "$(dirname "$plot")" && pwd)/$(basename "$plot")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "profile_plot test: $*" >&2; exit 1; }

header=$'t\tsquare\tvalue\tnorm'
# A table of dimensions 2 .. 12 whose norm is $2 up to 8 and $3 after.
table() {
   {
      echo "$header"
      for t in 2 3 4 5 6 7 8 9 10 11 12; do
         norm="$2"
         ((t <= 8)) || norm="$3"
         printf '%d\t%d\t0.%d\t%s\n' "$t" $((t * 977)) $((40 + t * $4 % 50)) "$norm"
      done
   } >"$1"
}
table minstd.tsv hermite rogers 3
table "it's odd.tsv" hermite rogers 7
table upper.tsv upper upper 5
printf '13\t%s\t5.28655e-676\tupper\n' "$(printf '9%.0s' {1..700})" >>upper.tsv

# Three tables, a label with a space and one that would be gnuplot commands.
evil="x';system('touch pwned');'"
bash "$plot" out.svg "minstd.tsv=minstd 16807" "it's odd.tsv" "upper.tsv=$evil" 2>err ||
   fail "rendering failed: $(cat err)"
[ ! -s err ] || fail "rendering warned: $(cat err)"
[ ! -e pwned ] || fail "a label ran as a gnuplot command"
series="$(grep -oE 'id="gnuplot_plot_[0-9]+' out.svg | sort -u | wc -l)"
[ "$series" -eq 3 ] || fail "$series series for 3 tables"
for label in "minstd 16807" "it's odd" "x';system('touch pwned');'" "hermite | rogers"; do
   grep -qF ">$label<" out.svg || fail "no text \"$label\" in the SVG"
done
! grep -qF 'upper | upper' out.svg || fail "a mark where the norm stays"

# The change shared by two tables is marked once, as for one table.
bash "$plot" one.svg minstd.tsv
[ "$(grep -cF '>hermite | rogers<' out.svg)" -eq "$(grep -cF '>hermite | rogers<' one.svg)" ] ||
   fail "the shared change is marked more than once"
bash "$plot" flat.svg upper.tsv
! grep -qF ' | ' flat.svg || fail "a mark in a table of one norm"

# Errors: one line naming the tool, exit 1, no output file, no leftovers.
echo "t	square	value" >bad_header.tsv
echo "$header" >no_rows.tsv
expect_error() {
   local what="$1"
   shift
   rm -f err.svg
   set +e
   "$@" 2>err
   local rc=$?
   set -e
   [ "$rc" -eq 1 ] || fail "$what: exit $rc"
   [[ "$(wc -l <err)" -eq 1 && "$(cat err)" == "profile_plot: "* ]] || fail "$what: message $(cat err)"
   [ ! -e err.svg ] || fail "$what: left err.svg"
   ! ls .profile_plot.* >/dev/null 2>&1 || fail "$what: left a temporary file"
}
expect_error "no tables" bash "$plot" err.svg
expect_error "missing table" bash "$plot" err.svg minstd.tsv missing.tsv
expect_error "directory as table" bash "$plot" err.svg "$work"
expect_error "wrong header" bash "$plot" err.svg bad_header.tsv
expect_error "no rows" bash "$plot" err.svg no_rows.tsv
GNUPLOT=/nonexistent/gnuplot expect_error "missing gnuplot" bash "$plot" err.svg minstd.tsv
# A failed run leaves an existing output as it was.
cp out.svg keep.svg
set +e
bash "$plot" out.svg no_rows.tsv 2>/dev/null
set -e
cmp -s out.svg keep.svg || fail "a failed run changed the existing output"
echo "profile plot: 3 series, labels, marks and errors as expected"
