#!/usr/bin/env bash
# The manual pages render without warnings, and cmake --install puts both
# tools and both pages under the prefix.
set -euo pipefail
src="$1"
build="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

for page in gridmeter gridhunt; do
   warnings="$(groff -mandoc -Tutf8 -ww -z "$src/man/$page.1" 2>&1)"
   [ -z "$warnings" ] || { echo "$page.1: $warnings" >&2; exit 1; }
   text="$(MANWIDTH=80 man -l "$src/man/$page.1" 2>/dev/null)"
   for section in NAME SYNOPSIS DESCRIPTION OPTIONS "REPORT FORMAT" "EXIT STATUS" EXAMPLES; do
      grep -q "^$section" <<<"$text" || { echo "$page.1: no $section" >&2; exit 1; }
   done
done

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/gridmeter bin/gridhunt share/man/man1/gridmeter.1 share/man/man1/gridhunt.1; do
   [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
"$prefix/bin/gridmeter" --version
MANPATH="$prefix/share/man" man -w gridhunt
