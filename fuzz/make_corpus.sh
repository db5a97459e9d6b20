#!/usr/bin/env bash
# Makes the seeds of the viewer's fuzz targets from the bundled real list,
# converted: record lines for record_fuzz, typed texts for split_terms_fuzz,
# and search scripts in front of slices of the record file for
# reading_search_fuzz and kanji_search_fuzz (see each target for the script
# line). Every seed stays under the 4096 bytes the fuzzing runs allow.
#   fuzz/make_corpus.sh [BUILD_DIR]     (default build; needs its novark-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(cd "${1:-$root/build}" && pwd)/cli/novark-cli
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$root/data/ken_all.zip")
"$cli" convert "$work/KEN_ALL.CSV" "$work/NOVARK2.CSV" >/dev/null
data=$work/NOVARK2.CSV
lines=$(grep -c $'\r$' "$data")

sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# Lines FIRST to LAST (1-based) of the record file, as they stand on disk.
slice() { sed -n "$1,$2p" "$data"; }
# A script line ($1: selector byte in octal, $2: actions, $3: text, $4: more
# after a second TAB) and the record lines $5 to $6, or the file's end with
# $5 = tail.
seed() {
  printf "\\$1%s\t" "$2"
  sjis "$3"
  if [ -n "${4:-}" ]; then printf '\t'; sjis "$4"; fi
  printf '\n'
  if [ "$5" = tail ]; then tail -n 12 "$data"; else slice "$5" "$6"; fi
}

rm -rf "$corpus"/{record,split_terms,reading_search,kanji_search}
mkdir -p "$corpus"/{record,split_terms,reading_search,kanji_search}

# record: single lines as the reader delivers them (CR dropped).
for n in 1 4 8202 "$lines"; do slice "$n" "$n" | tr -d '\r' > "$corpus/record/line_$n"; done
awk 'length > 300 { print; exit }' "$data" | tr -d '\r' > "$corpus/record/long_town"

# split_terms: what users type.
i=0
for text in setagaya "SETAGAYA okusawa  " " kasuya" "世田谷区　奥沢" "ｾﾀｶﾞﾔｸ ｵｸｻﾜ" 1580083 "P　Q R"; do
  sjis "$text" > "$corpus/split_terms/text_$((i += 1))"
done

# reading_search: selector 1 is the romaji city, 0 the prefecture, 3 the
# postal code, 5 the kana city.
seed 001 '++-+--^' satuporo '' 1 14 > "$corpus/reading_search/city_walk"
seed 000 '+-' 'hotukaidou sapporo' '' 1 14 > "$corpus/reading_search/two_terms"
seed 003 '++--' 064 '' 1 14 > "$corpus/reading_search/postal"
seed 005 '+-+' 'ｻｯﾎﾟﾛｼ ｵｵ' '' 1 14 > "$corpus/reading_search/kana"
seed 001 '+!+s+' satuporo '' 1 12 > "$corpus/reading_search/emptied"
seed 001 '++#-^-' satuporo '' 1 12 > "$corpus/reading_search/first_line_gone"
seed 001 '+=+-' satuporo '' 1 12 > "$corpus/reading_search/same_again"
seed 001 '+++~+-' satuporo '' 1 12 > "$corpus/reading_search/cut_in_half"
seed 001 '+>+++-' satuporo '' 1 12 > "$corpus/reading_search/written_on"
seed 001 '++++--' yonaguni '' tail > "$corpus/reading_search/file_end"

# kanji_search: selector 0 is 北海道, 1 青森県, 46 沖縄県, 47 the typed name.
seed 000 L 札幌市中央区 '' 1 14 > "$corpus/kanji_search/first_prefecture"
seed 000 SLL '中央 旭' '' 1 14 > "$corpus/kanji_search/two_terms_twice"
seed 000 L 札幌 '' 8195 8208 > "$corpus/kanji_search/run_ends"
seed 001 L 青森 '' 8195 8208 > "$corpus/kanji_search/next_prefecture"
seed 000 'S!L' 札幌 '' 1 12 > "$corpus/kanji_search/emptied"
seed 000 'S#L=L' 札幌 '' 1 12 > "$corpus/kanji_search/rewritten"
seed 000 RL 札幌 '' 1 12 > "$corpus/kanji_search/after_reading_search"
seed 057 L 札幌 北海 1 12 > "$corpus/kanji_search/typed_name"
seed 056 L 与那国 '' tail > "$corpus/kanji_search/file_end"

wc -c "$corpus"/*/* | sort -n | tail -3
