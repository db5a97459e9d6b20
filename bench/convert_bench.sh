#!/usr/bin/env bash
# Times the conversion of the bundled real list as a whole process against
# `iconv -f CP932 -t UTF-8` over the same file, in one hyperfine run (into a
# new folder, and over the record file of the run before), and
# compares the peak memory of converting the list once and ten times over.
# The conversion ends by syncing the new record file to the disk before it
# replaces the old one; what that sync costs is measured apart, as the time
# the run spends in those calls (strace -T).
# Then the change report: what comparing the record file a run replaces with
# the new one adds to a conversion (a month's worth of edits: one reading in
# 500 changed, one line in 2,000 gone), against a conversion over a file of
# the same size that is no record file, and `novark-cli diff` of two real
# lists against one conversion.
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

# novark-cli converts into a folder of its own, emptied before each run: the
# conversion alone, as iconv writes its output. "replacing" converts over
# the record file of the run before, as a monthly run does: it also compares
# the file it replaces with the new one for the change report (measured
# apart below).
mkdir "$work/fresh"
fresh=$work/fresh/NOVARK2.CSV
hyperfine -N --warmup 3 --runs 30 --export-json "$work/times.json" \
  --prepare true -n iconv "iconv -f CP932 -t UTF-8 $list -o $work/iconv.out" \
  --prepare "rm -f $fresh $work/fresh/NOVARK2.date $work/fresh/NOVARK2-changes.txt" \
  -n novark-cli "$cli convert $list $fresh" \
  --prepare true -n replacing "$cli convert $list $work/NOVARK2.CSV"

python3 - "$work/times.json" <<'PY'
import json, sys
r = {x['command']: x for x in json.load(open(sys.argv[1]))['results']}
cpu = {k: x['user'] + x['system'] for k, x in r.items()}
i = r['iconv']
for name in ('novark-cli', 'replacing'):
    x = r[name]
    print(f"{name} / iconv: CPU time (user+system, means) {cpu[name] / cpu['iconv']:.2f} "
          f"({cpu[name]*1000:.1f} ms vs {cpu['iconv']*1000:.1f} ms: user {x['user']*1000:.1f} vs "
          f"{i['user']*1000:.1f}, system {x['system']*1000:.1f} vs {i['system']*1000:.1f}); "
          f"wall time {x['median'] / i['median']:.2f} ({x['median']*1000:.1f} ms vs "
          f"{i['median']*1000:.1f} ms, medians)")
PY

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

# Each into a new file: over a record file the run would compare the two.
peak() {
  rm -f "$work/out.csv"
  /usr/bin/time -f %M "$cli" convert "$1" "$work/out.csv" 2>&1 >/dev/null | tail -1
}
one=$(peak "$list")
ten=$(peak "$work/KEN_ALL_x10.CSV")
echo "peak memory: list ${one} KiB, list x10 ${ten} KiB, difference $((ten - one)) KiB"

# A month's changes: one reading in 500 longer by a kana, one line in 2,000
# gone; converted into the record file a run will replace.
python3 - "$list" "$work/last_month.csv" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
out = []
for i, line in enumerate(lines):
    if i % 2000 == 1999:
        continue
    if i % 500 == 0 and line.count(b',') >= 14:
        fields = line.split(b',')
        fields[5] = fields[5][:-1] + b'\xb1"'
        line = b','.join(fields)
    out.append(line)
open(sys.argv[2], 'wb').write(b'\r\n'.join(out))
PY
"$cli" convert "$work/last_month.csv" "$work/last_month.rec" >/dev/null
# The same bytes with the first line spoilt: no record file, nothing compared.
{ printf x; cat "$work/last_month.rec"; } > "$work/not_a_record_file"
out=$work/changes/NOVARK2.CSV
mkdir "$work/changes"
hyperfine -N --warmup 3 --runs 30 --export-json "$work/changes.json" \
  --prepare "cp $work/not_a_record_file $out" -n "over no record file" "$cli convert $list $out" \
  --prepare "cp $work/last_month.rec $out" -n "over last month's" "$cli convert $list $out" >/dev/null
cp "$work/last_month.rec" "$out"
"$cli" convert "$list" "$out" >/dev/null
echo "$(head -1 "$work/changes/NOVARK2-changes.txt")  (the month's report)"
python3 -c "
import json; r = {x['command']: x for x in json.load(open('$work/changes.json'))['results']}
base, over = r['over no record file'], r[\"over last month's\"]
cpu = lambda x: x['user'] + x['system']
print(f\"comparison added / conversion: {(over['median'] - base['median']) / base['median']:.2f} of the medians \"
      f\"({base['median']*1000:.1f} ms -> {over['median']*1000:.1f} ms), \"
      f\"{(cpu(over) - cpu(base)) / cpu(base):.2f} of the CPU time ({cpu(base)*1000:.1f} ms -> {cpu(over)*1000:.1f} ms)\")"

hyperfine -N --warmup 3 --runs 30 --export-json "$work/diff.json" \
  -n convert "$cli convert $list $work/NOVARK2.CSV" \
  -n "diff lists" "$cli diff $work/last_month.csv $list" \
  -n "diff zip" "$cli diff $work/last_month.csv $OLDPWD/data/ken_all.zip" >/dev/null
python3 -c "
import json; r = {x['command']: x['median'] for x in json.load(open('$work/diff.json'))['results']}
c = r['convert']
print(f\"novark-cli diff of two lists / one conversion: {r['diff lists'] / c:.2f} (KEN_ALL.CSV), \"
      f\"{r['diff zip'] / c:.2f} (ken_all.zip; {r['diff lists']*1000:.1f} ms, {r['diff zip']*1000:.1f} ms, \"
      f\"conversion {c*1000:.1f} ms, medians)\")"
