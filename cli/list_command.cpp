// novark-cli list: the kanji search of the viewer at a terminal. Its form
// and options are declared below (kListCommand).
//
// NAME is one of the 47 prefectures of the kanji mode (UTF-8, as "東京都").
// The viewer seeks that prefecture, splits TEXT into terms as it splits its
// input, and lists every record of the prefecture whose city or town holds
// the terms: "123-4567 都道府県 市区町村 町域", one line each, then "検索数="
// and the count; with --json one JSON object a record, of the record's area
// (json_output.h: a line of a split town gives the whole town), and no count
// line. When the terms find nothing as typed, they are compared once more
// with their spellings folded, as the window does (spelling_variants.h:
// 鎌ヶ谷 finds 鎌ケ谷), and a line on stderr says so. Control bytes from the
// data are written as \xHH (terminal_text.h). Exit status: 0 when something
// was listed, 1 when nothing was (the message on stderr), the data file does
// not open or a read of it failed (no count line then), 2 usage error.
#include <cstdio>
#include <optional>
#include <string>

#include "address/postal_lookup.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/record_file.h"
#include "cli/record_text.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"

namespace novark::cli {

int RunList(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"--prefecture NAME [--json] [--data FILE] TEXT",
     "都道府県内で市区町村名か町域名に TEXT を含むレコードを一覧する"},
};
constexpr Option kOptions[] = {
    {"prefecture", "NAME", "探す都道府県 (東京都, 北海道 …)"},
    {"data",       "FILE", "レコードファイル (既定: novark と同じ探し方)"},
};
constexpr Argument kArguments[] = {
    {"TEXT", "市区町村名か町域名に含まれる漢字 (二語まで)"},
};
// clang-format on

}  // namespace

const Command kListCommand = {"list", kForms, kOptions, kArguments, RunList};

namespace {

int PrefectureItem(const std::string& name) {
  for (int i = 0; i < viewer::kPrefectureCount; ++i) {
    if (name == viewer::texts::kPrefectures[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

// Prints each record listed at once, so a long listing is never held: the
// result line (record_text.h), control bytes from the data escaped, or the
// record's area as JSON, read with a cursor of its own (`lookup`, null
// without JSON) while `listing` goes on; both read the line's fields through
// the same reader.
class PrintingSink final : public viewer::ListingSink {
 public:
  // first_record: the prefecture's first record number, for JSON.
  PrintingSink(const viewer::RecordCursor& listing, viewer::RecordCursor* lookup,
               std::int64_t first_record)
      : listing_(listing), lookup_(lookup), first_record_(first_record) {}

  void ListedLine(std::string_view line, std::int64_t nth) override {
    line_ = line;
    nth_ = nth;
  }
  void Listed(const viewer::FieldBuffer& /*fields*/) override {
    if (!lookup_) {
      PrintDataLine(sjis::ToUtf8(ListingLine(line_)));
      return;
    }
    const std::int64_t record = first_record_ + nth_ - 1;
    std::string_view line = line_;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    std::optional<address::PostalArea> area;
    if (lookup_->is_open()) {
      area =
          address::AreaAround(*lookup_, record, listing_.Tell() - listing_.current_line_length());
    }
    if (!area) area = address::AreaOfLine(line, static_cast<long>(record));
    const long number = static_cast<long>(record);
    const nlohmann::ordered_json object =
        area ? RecordJson(*area, number) : ShortLineJson(line, number);
    std::printf("%s\n", JsonLine(object).c_str());
  }

 private:
  const viewer::RecordCursor& listing_;
  viewer::RecordCursor* lookup_;
  std::int64_t first_record_;
  std::string_view line_;
  std::int64_t nth_ = 0;
};

}  // namespace

int RunList(const Invocation& parsed) {
  auto usage_error = [&parsed](std::string_view problem) { return parsed.UsageError(problem); };
  const bool json = parsed.json();
  auto prefecture = parsed.Option("prefecture");
  if (!prefecture) return usage_error("--prefecture を指定してください");
  int item = PrefectureItem(*prefecture);
  if (item < 0) {
    return usage_error("'" + *prefecture + "' は都道府県名ではありません (例: 東京都, 北海道)");
  }
  if (parsed.positional().size() != 1 || parsed.positional()[0].empty()) {
    return usage_error("検索する TEXT を一つ指定してください");
  }

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;

  const SearchTerms terms(sjis::FromUtf8(parsed.positional()[0]));
  cursor.SeekPrefecture(viewer::PrefectureTable()[static_cast<std::size_t>(item)], json);
  viewer::FieldBuffer fields;
  viewer::RecordCursor lookup;
  if (json) lookup.Open(cursor.path());
  const std::string_view second = terms.two_terms ? terms.second() : std::string_view();
  const std::string& name = viewer::PrefectureTable()[static_cast<std::size_t>(item)];
  PrintingSink sink(cursor, json ? &lookup : nullptr, cursor.prefecture_record());
  viewer::ListingResult result = cursor.ListPrefecture(terms.first(), second, fields, sink);
  // Nothing as typed: once more with the spellings folded, as the window
  // lists (鎌ヶ谷 finds 鎌ケ谷), and a note that it was so.
  bool folded = false;
  if (cursor.status().ok() && result.count == 0 && result.lines_read > 0 &&
      cursor.SeekPrefecture(name, json)) {
    PrintingSink folded_sink(cursor, json ? &lookup : nullptr, cursor.prefecture_record());
    result = cursor.ListPrefecture(terms.first(), second, fields, folded_sink, /*folded=*/true);
    folded = result.count > 0;
  }
  if (ReadFailed(cursor)) return 1;  // what was printed may lack records
  if (folded) {
    std::fflush(stdout);
    PrintMessage(viewer::texts::kKanjiFoundAsFolded);
  }
  if (!json) {
    std::printf("%s%lld\n", std::string(viewer::texts::kSearchCountPrefix).c_str(),
                static_cast<long long>(result.count));
  }
  if (result.count == 0) {
    std::fflush(stdout);
    PrintMessage(viewer::texts::kKanjiNotFound);
    return 1;
  }
  return 0;
}

}  // namespace novark::cli
