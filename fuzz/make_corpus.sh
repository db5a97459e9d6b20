#!/usr/bin/env bash
# Makes the seeds of the viewer's fuzz targets from the bundled real list,
# converted: record lines for record_fuzz, typed texts for split_terms_fuzz,
# and search scripts in front of slices of the record file for
# reading_search_fuzz and kanji_search_fuzz (see each target for the script
# line). Then the seeds of the targets of the downloaded files' readers from
# the bundled lists in both editions and the test archives: zip_entry_fuzz,
# utf8_edition_fuzz, input_recognition_fuzz (each seed the target's header
# bytes, then list lines). Every seed stays under the 4096 bytes the fuzzing
# runs allow.
#   fuzz/make_corpus.sh [BUILD_DIR]     (default build; needs its novark-cli)
#   fuzz/make_corpus.sh --readers       (the readers' seeds only; no build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$root/data/ken_all.zip")

# The readers of downloaded files: the lists as Japan Post publishes them.
(cd "$work" && cmake -E tar xf "$root/data/utf_ken_all.zip")
sjis_list=$work/KEN_ALL.CSV
utf8_list=$work/utf_ken_all.csv
# Lines FIRST to LAST of a list ($1), as they stand on disk.
lines() { sed -n "$2,$3p" "$1"; }
# A seed $1 of target $2: the header bytes $3 (printf format), then stdin.
header() { { printf "$3"; cat; } > "$corpus/$2/$1"; }
rm -rf "$corpus"/{zip_entry,utf8_edition,input_recognition}
mkdir -p "$corpus"/{zip_entry,utf8_edition,input_recognition}

# zip_entry: flags, damage offset (2 bytes), damage XOR, read size; then the
# CSV, or with flags bit 1 the archive itself.
lines "$sjis_list" 1 6 | header stored zip_entry '\000\000\000\000\000'
lines "$sjis_list" 1 6 | header deflated_fastest zip_entry '\001\000\000\000\007'
lines "$sjis_list" 2060 2064 | header deflated_best_among_others zip_entry '\211\000\000\000\200'
lines "$utf8_list" 1 5 | header stored_beside_other_csv zip_entry '\020\000\000\000\001'
lines "$sjis_list" 1 4 | header mac_metadata_and_comment zip_entry '\071\000\000\000\000'
lines "$sjis_list" 1 4 | header stored_crc_damaged zip_entry '\004\016\000\001\000'
lines "$sjis_list" 1 4 | header deflated_data_damaged zip_entry '\005\100\000\020\000'
lines "$sjis_list" 1 4 | header deflated_directory_damaged zip_entry '\015\024\001\377\000'
: | header empty_csv zip_entry '\000\000\000\000\000'
for archive in "$root"/tests/data/*.zip; do
  header "raw_$(basename "$archive" .zip)" zip_entry '\002\000\000\000\000' < "$archive"
done

# utf8_edition: read size, chunk size, flags (bit 0 a byte-order mark, bit 1
# a read error at the end); then UTF-8 bytes, also made into list lines.
lines "$utf8_list" 1 8 | header edition_head utf8_edition '\020\003\000'
lines "$utf8_list" 2060 2064 | header long_readings utf8_edition '\000\000\001'
lines "$utf8_list" 124505 124511 | header edition_tail utf8_edition '\007\005\002'
lines "$sjis_list" 1 6 | header shift_jis_bytes utf8_edition '\001\001\000'

# input_recognition: flags (bit 0 a byte-order mark on the edition made, bits
# 1-7 where a stretch of it is cut); then the bytes.
lines "$utf8_list" 1 10 | header utf8_edition input_recognition '\000'
{ printf '\357\273\277'; lines "$utf8_list" 1 6; } | header utf8_with_mark input_recognition '\021'
lines "$sjis_list" 1 10 | header shift_jis_list input_recognition '\006'
{ lines "$sjis_list" 1 3; lines "$utf8_list" 4 6; } | header mixed_editions input_recognition '\000'
header business_office input_recognition '\000' < "$root/tests/data/jigyosyo_head.csv"
head -c 2048 "$root/data/ken_all.zip" | header zip_archive input_recognition '\000'
tail -c 2048 "$root/data/ken_all.zip" | header binary input_recognition '\000'

if [ "${1:-}" = --readers ]; then
  wc -c "$corpus"/{zip_entry,utf8_edition,input_recognition}/* | sort -n | tail -3
  exit 0
fi

cli=$(cd "${1:-$root/build}" && pwd)/cli/novark-cli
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
