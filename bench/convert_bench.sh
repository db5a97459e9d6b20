#!/usr/bin/env bash
# Times the conversion of the bundled real list as a whole process against
# `iconv -f CP932 -t UTF-8` over the same file, in one hyperfine run, and
# compares the peak memory of converting the list once and ten times over.
#
#   bench/convert_bench.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
cli=$build/cli/novark-cli
[[ -x $cli ]] || { echo "convert_bench: build first (scripts/build)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "convert_bench: hyperfine missing (scripts/install-deps)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$OLDPWD/data/ken_all.zip")
list=$work/KEN_ALL.CSV
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$list"; done > "$work/KEN_ALL_x10.CSV"

hyperfine -N --warmup 3 --runs 30 --export-json "$work/times.json" \
  -n iconv "iconv -f CP932 -t UTF-8 $list -o $work/iconv.out" \
  -n novark-cli "$cli convert $list $work/NOVARK2.CSV"

ratio=$(python3 -c "
import json; r = {x['command']: x['median'] for x in json.load(open('$work/times.json'))['results']}
print(f\"{r['novark-cli'] / r['iconv']:.2f}  (novark-cli {r['novark-cli']*1000:.1f} ms, iconv {r['iconv']*1000:.1f} ms, medians)\")")
echo "ratio novark-cli convert / iconv: $ratio"

peak() { /usr/bin/time -f %M "$cli" convert "$1" "$work/out.csv" 2>&1 >/dev/null | tail -1; }
one=$(peak "$list")
ten=$(peak "$work/KEN_ALL_x10.CSV")
echo "peak memory: list ${one} KiB, list x10 ${ten} KiB, difference $((ten - one)) KiB"
