#!/usr/bin/env bash
# Builds the tools and runs gridmeter on the minimal standard generator,
# a = 16807, m = 2^31 - 1, up to dimension 8.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" "$root/build"
"$root/build/gridmeter" "$root/build/minstd.txt" 8 16807 2147483647
cat "$root/build/minstd.txt"
