// novark-cli find: the reading search and browsing of the viewer at a
// terminal.
//
//   novark-cli find --mode romaji|kana --field prefecture|city|town|postal
//                   [--next N | --previous N] [--json] [--data FILE] TEXT
//   novark-cli find --record R [--next N | --previous N] [--json] [--data FILE]
//
// TEXT (UTF-8) is split into terms as the viewer splits its input, the first
// record whose field begins with it is found (failing that, the first that
// matches it read as people type it today: Hepburn romaji such as ōsaka,
// hiragana, a hyphenated postal code), Next or Previous is pressed N times,
// and the record panel is printed: postal code, prefecture, city, town and
// "レコード位置＝ " with the line number, one line each (record_text.h; the
// fields are those --json prints, read by the same reader). Exit status:
// 0 found, 1 nothing found (the message on stderr) or the data file does not
// open, 2 usage error. With --record, the search is left out and browsing
// starts at record R (as novark-cli code names an area's first line).
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "cli/record_file.h"
#include "cli/record_text.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

constexpr std::string_view kUsage =
    "novark-cli find --mode romaji|kana --field prefecture|city|town|postal "
    "[--next N | --previous N] [--json] [--data FILE] TEXT\n"
    "       novark-cli find --record R [--next N | --previous N] [--json] [--data FILE]";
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

int RunFind(const Args& args) {
  auto usage_error = [](std::string_view problem) {
    PrintUsageError("find", problem, kUsage);
    return 2;
  };
  Args rest = args;
  const bool json = TakeFlag(rest, "json");
  ParsedArgs parsed = ParseOptions(rest, {"mode", "field", "next", "previous", "data", "record"});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  const auto record_option = parsed.Option("record");
  std::optional<long> start_record;
  if (record_option) {
    start_record = ParseCount(*record_option, kMaxSteps);
    if (!start_record || *start_record < 1) return usage_error("R は 1 以上の整数です");
    if (!parsed.positional.empty()) return usage_error("--record と TEXT は同時に使えません");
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
  if (!start_record && (parsed.positional.size() != 1 || parsed.positional[0].empty())) {
    return usage_error("検索する TEXT を一つ指定してください");
  }

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;
  if (start_record) {
    // Before line 1, as after a search that found nothing; then on to R.
    cursor.FindFirst({});
    for (long r = 0; r < *start_record; ++r) {
      if (!cursor.Next()) {
        PrintMessage(viewer::texts::kReadingNotFound);
        return 1;
      }
    }
  }

  const SearchTerms terms(sjis::FromTypedUtf8(start_record ? "" : parsed.positional[0]));
  const viewer::FieldSelection fields = viewer::SelectFields(item, mode == "romaji");
  const viewer::ReadingQuery query = viewer::MakeReadingQuery(
      fields.search_field, fields.second_field, terms.first(), terms.second(), terms.two_terms);
  if (!start_record && cursor.FindFirst(query) < 0) {
    PrintMessage(viewer::texts::kReadingNotFound);
    return 1;
  }
  for (long i = 0; i < steps; ++i) {
    if (!(next ? cursor.Next() : cursor.Previous())) break;
  }

  if (json) {
    PrintRecordJson(cursor.line_buffer(), static_cast<long>(cursor.record()));
    return 0;
  }
  for (const std::string& text : PanelLines(cursor.line_buffer(), cursor.record())) {
    PrintDataLine(sjis::ToUtf8(text));
  }
  return 0;
}

}  // namespace novark::cli
