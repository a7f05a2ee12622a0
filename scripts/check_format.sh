#!/usr/bin/env bash
# Fails when a C++ source differs from the style of .clang-format; prints the
# files.  Apply the style with: clang-format -i $(git ls-files '*.h' '*.cpp')
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
format="${CLANG_FORMAT:-clang-format}"
bad=()
while IFS= read -r file; do
   if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
      bad+=("$file")
   fi
done < <(git ls-files '*.h' '*.cpp')
if ((${#bad[@]})); then
   echo "check_format: ${#bad[@]} files differ from .clang-format:" >&2
   printf '  %s\n' "${bad[@]}" >&2
   exit 1
fi
echo "check_format: every source in the style of .clang-format"
