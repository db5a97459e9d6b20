// novark-cli list: the kanji search of the viewer at a terminal.
//
//   novark-cli list --prefecture NAME [--json] [--data FILE] TEXT
//
// NAME is one of the 47 prefectures of the kanji mode (UTF-8, as "東京都").
// The viewer seeks that prefecture, splits TEXT into terms as it splits its
// input, and lists every record of the prefecture whose city or town holds
// the terms: "123-4567 都道府県 市区町村 町域", one line each, then "検索数="
// and the count; with --json one JSON object a record (json_output.h) and no
// count line. Control bytes from the data are written as \xHH
// (terminal_text.h). Exit status: 0 when something was listed, 1 when nothing
// was (the message on stderr) or the data file does not open, 2 usage error.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "cli/record_file.h"
#include "cli/record_text.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

constexpr std::string_view kUsage = "novark-cli list --prefecture NAME [--json] [--data FILE] TEXT";

int PrefectureItem(const std::string& name) {
  for (int i = 0; i < viewer::kPrefectureCount; ++i) {
    if (name == viewer::texts::kPrefectures[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

// Prints each record listed at once, so a long listing is never held: the
// result line (record_text.h), control bytes from the data escaped, or the
// record as JSON; both read the line's fields through the same reader.
class PrintingSink final : public viewer::ListingSink {
 public:
  // first_record: the prefecture's first record number, for JSON.
  PrintingSink(bool json, std::int64_t first_record) : json_(json), first_record_(first_record) {}

  void ListedLine(std::string_view line, std::int64_t nth) override {
    line_ = line;
    nth_ = nth;
  }
  void Listed(const viewer::FieldBuffer& /*fields*/) override {
    if (json_) {
      PrintRecordJson(line_, static_cast<long>(first_record_ + nth_ - 1));
    } else {
      PrintDataLine(sjis::ToUtf8(ListingLine(line_)));
    }
  }

 private:
  bool json_;
  std::int64_t first_record_;
  std::string_view line_;
  std::int64_t nth_ = 0;
};

}  // namespace

int RunList(const Args& args) {
  auto usage_error = [](std::string_view problem) {
    PrintUsageError("list", problem, kUsage);
    return 2;
  };
  Args rest = args;
  const bool json = TakeFlag(rest, "json");
  ParsedArgs parsed = ParseOptions(rest, {"prefecture", "data"});
  if (!parsed.error.empty()) return usage_error(parsed.error);
  auto prefecture = parsed.Option("prefecture");
  if (!prefecture) return usage_error("--prefecture を指定してください");
  int item = PrefectureItem(*prefecture);
  if (item < 0) {
    return usage_error("'" + *prefecture + "' は都道府県名ではありません (例: 東京都, 北海道)");
  }
  if (parsed.positional.size() != 1 || parsed.positional[0].empty()) {
    return usage_error("検索する TEXT を一つ指定してください");
  }

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;

  const SearchTerms terms(sjis::FromUtf8(parsed.positional[0]));
  cursor.SeekPrefecture(viewer::PrefectureTable()[static_cast<std::size_t>(item)], json);
  viewer::FieldBuffer fields;
  PrintingSink sink(json, cursor.prefecture_record());
  const viewer::ListingResult result = cursor.ListPrefecture(
      terms.first(), terms.two_terms ? terms.second() : std::string_view(), fields, sink);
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
