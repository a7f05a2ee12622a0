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

# Every option of the table behind --help is in the manual page and the README.
for tool in gridmeter gridhunt; do
   for option in $("$build/$tool" --help | grep -oE -- '--[a-z-]+' | sort -u); do
      grep -q -- "Fl -${option#--}" "$src/man/$tool.1" ||
         { echo "$tool.1: option $option is not described" >&2; exit 1; }
      grep -q -- "\`$option" "$src/README.md" ||
         { echo "README.md: option $option of $tool is not described" >&2; exit 1; }
   done
done

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/gridmeter bin/gridhunt share/man/man1/gridmeter.1 share/man/man1/gridhunt.1; do
   [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
"$prefix/bin/gridmeter" --version
MANPATH="$prefix/share/man" man -w gridhunt
