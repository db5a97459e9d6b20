#!/usr/bin/env bash
# Times novark-cli find and list (the record cursor's scans) on the converted
# real list against grep over the same file, in one hyperfine run, prints the
# ratios, and shows that memory stays flat.
#
#   bench/viewer_bench.sh [BUILD_DIR]      (default: build)
#
# The three commands:
#   grep   LC_ALL=C grep -c over the data file, for a text found nowhere
#   find   novark-cli find of a romaji found nowhere: a scan of the whole file
#   typed  novark-cli find of a Hepburn spelling found nowhere: the scan as
#          typed, then the one more scan that reads the input as Hepburn
#   list   novark-cli list for 沖縄県, the prefecture at the file's end
#   code   novark-cli code of one postal code (a scan of the whole file)
#   help   novark-cli --help against grep --version: what a start costs
# Goal: find at most 1.2 x the grep time (aim 1.0 x), list and code at most
# 1.0 x, help at most 1.2 x grep --version;
# typed, which scans twice (the second time line by line), at most 4 x. The
# ratios are of the means and of the medians (the machine is shared: the
# medians are the steadier). Peak RSS is taken with /usr/bin/time on the
# file and on a file of ten copies of its records.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/cli/novark-cli
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "viewer_bench: $tool is needed" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "viewer_bench: no novark-cli at $cli (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$root/data/ken_all.zip")
"$cli" convert "$work/KEN_ALL.CSV" "$work/NOVARK2.CSV" >/dev/null
data=$work/NOVARK2.CSV

# Ten copies of the record lines, then one end mark.
size=$(stat -c %s "$data")
head -c $((size - 4)) "$data" > "$work/records"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$work/records"; done > "$work/NOVARK2x10.CSV"
printf '\x1a\x1a\x1a\x1a' >> "$work/NOVARK2x10.CSV"
rm "$work/records"

miss=ZQXQZ  # no second reading: one scan
typed_miss=shonanyo
grep_cmd="grep -c $miss $data"
find_cmd="$cli find --data $data --mode romaji --field city $miss"
typed_cmd="$cli find --data $data --mode romaji --field city $typed_miss"
list_cmd="$cli list --data $data --prefecture 沖縄県 与那国"
code_cmd="$cli code --data $data 9071801"

echo "data: $(wc -l < "$data") lines, $size bytes"
export LC_ALL=C
hyperfine -N --ignore-failure --warmup 5 --runs "${RUNS:-50}" --export-csv "$work/times.csv" \
  -n grep "$grep_cmd" -n find "$find_cmd" -n typed "$typed_cmd" -n list "$list_cmd" \
  -n code "$code_cmd" -n help "$cli --help" -n grep-version "grep --version"

# command,mean,stddev,median,user,system,min,max (seconds)
awk -F, 'NR > 1 { mean[$1] = $2; median[$1] = $4 }
  END {
    printf "\nmean:   grep %.1f ms, find %.1f ms, typed %.1f ms, list %.1f ms\n",
           mean["grep"] * 1000, mean["find"] * 1000, mean["typed"] * 1000, mean["list"] * 1000
    printf "median: grep %.1f ms, find %.1f ms, typed %.1f ms, list %.1f ms\n",
           median["grep"] * 1000, median["find"] * 1000, median["typed"] * 1000,
           median["list"] * 1000
    printf "ratios (mean / median):\n"
    printf "  find / grep  = %.2f / %.2f   (goal <= 1.2, aim 1.0)\n",
           mean["find"] / mean["grep"], median["find"] / median["grep"]
    printf "  list / grep  = %.2f / %.2f   (goal <= 1.0)\n",
           mean["list"] / mean["grep"], median["list"] / median["grep"]
    printf "  typed / grep = %.2f / %.2f   (goal <= 4)\n",
           mean["typed"] / mean["grep"], median["typed"] / median["grep"]
    printf "  code / grep  = %.2f / %.2f   (goal <= 1.0)\n",
           mean["code"] / mean["grep"], median["code"] / median["grep"]
    printf "  novark-cli --help / grep --version = %.2f / %.2f   (goal <= 1.2)\n",
           mean["help"] / mean["grep-version"], median["help"] / median["grep-version"]
  }' "$work/times.csv"

peak_rss() {  # peak resident set size in KiB of one run, whatever its status
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1 || true
  tail -n 1 "$work/rss"
}
find_args=(find --mode romaji --field city "$miss")
list_args=(list --prefecture 沖縄県 与那国)
echo
echo "peak RSS (KiB)         1x file   10x file"
printf "%-21s %8s %10s\n" "novark-cli find" \
  "$(peak_rss "$cli" "${find_args[@]}" --data "$data")" \
  "$(peak_rss "$cli" "${find_args[@]}" --data "$work/NOVARK2x10.CSV")"
printf "%-21s %8s %10s\n" "novark-cli list" \
  "$(peak_rss "$cli" "${list_args[@]}" --data "$data")" \
  "$(peak_rss "$cli" "${list_args[@]}" --data "$work/NOVARK2x10.CSV")"
printf "%-21s %8s %10s\n" "grep -c" "$(peak_rss grep -c "$miss" "$data")" \
  "$(peak_rss grep -c "$miss" "$work/NOVARK2x10.CSV")"
