// novark-cli find: the reading search and browsing of the viewer at a
// terminal. Its forms and options are declared below (kFindCommand).
//
// TEXT (UTF-8) is split into terms as the viewer splits its input, the first
// record whose field begins with it is found (failing that, the first that
// matches it read as people type it today: Hepburn romaji such as ōsaka,
// hiragana, a hyphenated postal code), Next or Previous is pressed N times,
// and the record panel is printed: postal code, prefecture, city, town and
// "レコード位置＝ " with the line number, one line each (record_text.h; the
// fields are those --json prints, read by the same reader). Exit status:
// 0 found, 1 nothing found (the message on stderr), the data file does not
// open or a read of it failed, 2 usage error. With --record, the search is
// left out and browsing starts at record R (as novark-cli code names an
// area's first line). With --json, the record is printed as the JSON object
// of its area (json_output.h): a line of a split town gives the whole town.
#include <array>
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
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"

namespace novark::cli {

int RunFind(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"--mode romaji|kana --field prefecture|city|town|postal\n"
     "[--next N | --previous N] [--json] [--data FILE] TEXT",
     "読みの前方一致で最初のレコードを探し、N件進めて/戻して表示する"},
    {"--record R [--next N | --previous N] [--json] [--data FILE]",
     "R番目のレコードから、N件進めて/戻して表示する"},
};
constexpr Option kOptions[] = {
    {"mode",     "romaji|kana",                 "TEXT の読み: ローマ字かカナ"},
    {"field",    "prefecture|city|town|postal", "探す項目: 都道府県, 市区町村 (二語目は町域), 町域, 郵便番号"},
    {"record",   "R",                           "探さずに R番目のレコードから始める"},
    {"next",     "N",                           "見つけたレコードから N件進める"},
    {"previous", "N",                           "見つけたレコードから N件戻す"},
    {"data",     "FILE",                        "レコードファイル (既定: novark と同じ探し方)"},
};
constexpr Argument kArguments[] = {
    {"TEXT", "探す読み (ローマ字, かな, 郵便番号; 二語まで)"},
};
// clang-format on

}  // namespace

const Command kFindCommand = {"find", kForms, kOptions, kArguments, RunFind};

namespace {

constexpr long kMaxSteps = 1000000000;

// The ComboBox1 item of a --field value, or -1.
int FieldItem(const std::string& name) {
  constexpr std::array<std::string_view, 4> kNames = {"prefecture", "city", "town", "postal"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int RunFind(const Invocation& parsed) {
  auto usage_error = [&parsed](std::string_view problem) { return parsed.UsageError(problem); };
  const bool json = parsed.json();
  const auto record_option = parsed.Option("record");
  std::optional<long> start_record;
  if (record_option) {
    start_record = ParseCount(*record_option, kMaxSteps);
    if (!start_record || *start_record < 1) return usage_error("R は 1 以上の整数です");
    if (!parsed.positional().empty()) return usage_error("--record と TEXT は同時に使えません");
  }

  std::string mode = parsed.Option("mode").value_or(start_record ? "romaji" : "");
  if (mode != "romaji" && mode != "kana") return usage_error("--mode は romaji か kana です");
  int item = FieldItem(parsed.Option("field").value_or(start_record ? "postal" : ""));
  if (item < 0) return usage_error("--field は prefecture, city, town, postal のどれかです");
  auto next = parsed.Option("next");
  auto previous = parsed.Option("previous");
  if (next && previous) return usage_error("--next と --previous は同時に使えません");
  long steps = 0;
  if (next || previous) {
    auto count = ParseCount(next ? *next : *previous, kMaxSteps);
    if (!count) return usage_error("N は 0 以上の整数です");
    steps = *count;
  }
  if (!start_record && (parsed.positional().size() != 1 || parsed.positional()[0].empty())) {
    return usage_error("検索する TEXT を一つ指定してください");
  }

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;
  if (start_record) {
    // Before line 1, as after a search that found nothing; then on to R.
    cursor.FindFirst({});
    for (long r = 0; r < *start_record; ++r) {
      if (!cursor.Next()) {
        if (ReadFailed(cursor)) return 1;
        PrintMessage(viewer::texts::kReadingNotFound);
        return 1;
      }
    }
  }

  const SearchTerms terms(sjis::FromTypedUtf8(start_record ? "" : parsed.positional()[0]));
  const viewer::FieldSelection fields = viewer::SelectFields(item, mode == "romaji");
  const viewer::ReadingQuery query = viewer::MakeReadingQuery(
      fields.search_field, fields.second_field, terms.first(), terms.second(), terms.two_terms);
  if (!start_record && cursor.FindFirst(query) < 0) {
    if (ReadFailed(cursor)) return 1;
    PrintMessage(viewer::texts::kReadingNotFound);
    return 1;
  }
  for (long i = 0; i < steps; ++i) {
    if (!(next ? cursor.Next() : cursor.Previous())) break;
  }
  if (ReadFailed(cursor)) return 1;

  if (json) {
    // The area of the record: a line of a split town gives the whole town.
    const long record = static_cast<long>(cursor.record());
    const std::string line = cursor.line_buffer();
    const std::optional<address::PostalArea> area = address::AreaAround(cursor);
    std::printf("%s\n",
                JsonLine(area ? RecordJson(*area, record) : ShortLineJson(line, record)).c_str());
    return 0;
  }
  for (const std::string& text : PanelLines(cursor.line_buffer(), cursor.record())) {
    PrintDataLine(sjis::ToUtf8(text));
  }
  return 0;
}

}  // namespace novark::cli
