#!/usr/bin/env bash
# Times novark-cli english over a batch of 10,000 addresses of the real list
# against novark-cli code over the same areas' 10,000 postal codes, in one
# hyperfine run, and prints the ratio and the batch's peak memory.
#
#   bench/english_bench.sh [BUILD_DIR]      (default: build)
#
# The addresses are the kanji addresses of 10,000 lines of the list drawn
# with a fixed seed (prefecture, municipality and town without its note, as
# a person writes them without numbers); the codes are those lines' codes.
#   english  novark-cli english --json < the addresses (one process: the
#            record file read once into the area index, then each address)
#   code     novark-cli code --json < the codes, where code has a batch form;
#            without one, one novark-cli code per code is far slower, so a
#            single lookup is timed instead and the ratio is not printed
# Goal: the english batch at most 2 x the code batch.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/cli/novark-cli
for tool in hyperfine /usr/bin/time iconv shuf; do
  command -v "$tool" >/dev/null || { echo "english_bench: $tool is needed" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "english_bench: no novark-cli at $cli (build first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$root/data/ken_all.zip")
"$cli" convert "$work/KEN_ALL.CSV" "$work/NOVARK2.CSV" >/dev/null
data=$work/NOVARK2.CSV

# The lines drawn: code, then the kanji address (the town cut at its note;
# the list's special texts name no town).
iconv -f CP932 -t UTF-8 "$work/KEN_ALL.CSV" |
  shuf -n 10000 --random-source=<(yes novark) |
  awk -F, '{
    gsub(/"/, ""); town = $9
    sub(/（.*/, "", town)
    if (town ~ /以下に掲載がない場合|の次に番地がくる場合|一円$/) town = ""
    print $3 "\t" $7 $8 town
  }' > "$work/drawn"
cut -f1 "$work/drawn" > "$work/codes"
cut -f2 "$work/drawn" > "$work/addresses"

export NOVARK_BENCH_DATA=$data
english="$cli english --json --data $data < $work/addresses > /dev/null || true"
if echo 1000001 | "$cli" code --data "$data" >/dev/null 2>&1; then
  code="$cli code --json --data $data < $work/codes > /dev/null || true"
  batch=yes
else
  code="$cli code --json --data $data 1000001 > /dev/null"
  batch=no
fi
hyperfine --shell=bash --warmup 2 --runs "${RUNS:-10}" --export-json "$work/times.json" \
  -n english "$english" -n code "$code"

python3 - "$work/times.json" "$batch" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
e, c = results["english"], results["code"]
cpu = lambda r: r["user"] + r["system"]
print(f"english batch of 10,000: mean {e['mean'] * 1000:.0f} ms, median {e['median'] * 1000:.0f} ms, "
      f"CPU {cpu(e) * 1000:.0f} ms")
if sys.argv[2] == "yes":
    print(f"code batch of 10,000: mean {c['mean'] * 1000:.0f} ms, CPU {cpu(c) * 1000:.0f} ms; "
          f"ratio {e['mean'] / c['mean']:.2f} (means), {e['median'] / c['median']:.2f} (medians), "
          f"{cpu(e) / cpu(c):.2f} (CPU)")
else:
    print(f"code has no batch form: one code lookup {c['mean'] * 1000:.1f} ms (mean), "
          f"CPU {cpu(c) * 1000:.1f} ms; 10,000 of them would take about {c['mean'] * 10000:.0f} s")
EOF
read_ok=$({ "$cli" english --data "$data" < "$work/addresses" 2>/dev/null || true; } | wc -l)
echo "addresses read: $read_ok of 10000 (the rest need numbers to tell their codes apart)"
/usr/bin/time -f "english batch peak memory: %M KiB (record file $(($(stat -c %s "$data") / 1024)) KiB)" \
  "$cli" english --json --data "$data" < "$work/addresses" > /dev/null 2> "$work/time" || true
tail -1 "$work/time"
