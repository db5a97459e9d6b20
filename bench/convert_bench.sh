#!/usr/bin/env bash
# Times the conversion of the bundled real list as a whole process against
# `iconv -f CP932 -t UTF-8` over the same file, in one hyperfine run, and
# compares the peak memory of converting the list once and ten times over.
# The conversion ends by syncing the new record file to the disk before it
# replaces the old one; what that sync costs is measured apart, as the time
# the run spends in those calls (strace -T).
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
python3 -c "
import json; r = {x['command']: x['user'] + x['system'] for x in json.load(open('$work/times.json'))['results']}
print(f\"CPU time ratio (user+system, means): {r['novark-cli'] / r['iconv']:.2f}  (novark-cli {r['novark-cli']*1000:.1f} ms, iconv {r['iconv']*1000:.1f} ms)\")"

# The sync's own cost: the time the run spends in its sync_file_range, fsync,
# rename and folder fsync calls, from strace -T, median of 15 runs.
if command -v strace >/dev/null; then
  for _ in $(seq 15); do
    strace -T -e trace=fsync,rename,sync_file_range "$cli" convert "$list" "$work/NOVARK2.CSV" 2>&1 >/dev/null |
      sed -n 's/.*<\([0-9.]*\)>$/\1/p' | paste -sd+ | bc
  done > "$work/sync.txt"
  sort -n "$work/sync.txt" | awk '{a[NR]=$1} END {printf "final sync and rename of the record file: %.1f ms (median of %d runs)\n", a[int((NR+1)/2)]*1000, NR}'
else
  echo "final sync: strace missing, not measured"
fi

peak() { /usr/bin/time -f %M "$cli" convert "$1" "$work/out.csv" 2>&1 >/dev/null | tail -1; }
one=$(peak "$list")
ten=$(peak "$work/KEN_ALL_x10.CSV")
echo "peak memory: list ${one} KiB, list x10 ${ten} KiB, difference $((ten - one)) KiB"
