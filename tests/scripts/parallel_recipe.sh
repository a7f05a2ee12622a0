#!/usr/bin/env bash
# Runs the README's GNU parallel recipe, shrunk to a short range, and checks
# the merged report against one run over the whole range.
set -euo pipefail
bin="$(cd "$1" && pwd)"
readme="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export PATH="$bin:$PATH" HOME="$work"

recipe="$(sed -n '/<!-- parallel recipe -->/,/<!-- end of recipe -->/p' "$readme" |
          sed '/^```/d; /<!--/d')"
[ -n "$recipe" ] || { echo "no recipe found in $readme" >&2; exit 1; }
recipe="${recipe/LAST=2147483646/LAST=24000}"
recipe="${recipe/SHARDS=64/SHARDS=5}"
bash -euo pipefail -c "$recipe" </dev/null

gridhunt --last 24000 whole.txt 2147483647 2 3 7 11 31 151 331 >/dev/null
blank() { sed -E 's/^time\t[0-9]+\t/time\t-\t/' "$1"; }
diff <(blank whole.txt) <(blank merged.txt)
[ "$(ls shard-*.txt | wc -l)" -eq 5 ]
echo "merged report of 5 shards equals the single run"

# The recipe's merge catches a missing shard, the first as well as the
# others, and leaves the merged report as it was.
merge="$(grep '^gridhunt --merge' <<<"$recipe")"
cp merged.txt before.txt
for lost in 0 2 4; do
  mv "shard-$lost.txt" lost.txt
  if LAST=24000 bash -c "$merge" 2>err.txt; then
    echo "the merge passed without shard-$lost.txt" >&2
    exit 1
  fi
  grep -q 'are in no shard' err.txt || { cat err.txt >&2; exit 1; }
  cmp merged.txt before.txt
  mv lost.txt "shard-$lost.txt"
done
echo "the merge refuses a missing first, middle or last shard"
