// novark-cli find: the reading search and browsing of the viewer at a
// terminal.
//
//   novark-cli find --mode romaji|kana --field prefecture|city|town|postal
//                   [--next N | --previous N] [--data FILE] TEXT
//
// TEXT (UTF-8) is split into terms as the viewer splits its input, the first
// record whose field begins with it is found (failing that, the first that
// matches it read as people type it today: Hepburn romaji such as ōsaka,
// hiragana, a hyphenated postal code), Next or Previous is pressed N times,
// and the record panel is printed: postal code, prefecture, city, town and
// "レコード位置＝ " with the line number, one line each (the town on one
// line, without the break the window puts into a long one). Exit status:
// 0 found, 1 nothing found (the message on stderr) or the data file does not
// open, 2 usage error.
#include <array>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/viewer_terminal.h"
#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::cli {
namespace {

constexpr std::string_view kUsage =
    "novark-cli find --mode romaji|kana --field prefecture|city|town|postal "
    "[--next N | --previous N] [--data FILE] TEXT";
constexpr long kMaxSteps = 1000000000;

// The ComboBox1 item of a --field value, or -1.
int FieldItem(const std::string& name) {
  constexpr std::array<std::string_view, 4> kNames = {"prefecture", "city", "town", "postal"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<int>(i);
  }
  return -1;
}

void PrintCaption(const TerminalViewerWindow& window, viewer::Control label) {
  std::string text = sjis::ToUtf8(window.Caption(label));
  std::erase(text, '\n');
  std::printf("%s\n", text.c_str());
}

}  // namespace

int RunFind(const Args& args) {
  auto usage_error = [](std::string_view problem) {
    PrintUsageError("find", problem, kUsage);
    return 2;
  };
  ParsedArgs parsed = ParseOptions(args, {"mode", "field", "next", "previous", "data"});
  if (!parsed.error.empty()) return usage_error(parsed.error);

  std::string mode = parsed.Option("mode").value_or("");
  if (mode != "romaji" && mode != "kana") return usage_error("--mode は romaji か kana です");
  int item = FieldItem(parsed.Option("field").value_or(""));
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
  if (parsed.positional.size() != 1 || parsed.positional[0].empty()) {
    return usage_error("検索する TEXT を一つ指定してください");
  }

  TerminalViewerWindow window(stdout);
  viewer::Viewer viewer(window);
  if (!OpenDataFile(viewer, window, parsed.Option("data").value_or(""))) return 1;

  viewer::FieldSelection fields = viewer::SelectFields(item, mode == "romaji");
  viewer.SearchField = fields.search_field;
  if (fields.second_field != 0) viewer.SecondField = fields.second_field;
  viewer.SplitSearchTerms(sjis::FromTypedUtf8(parsed.positional[0]));
  if (viewer.FindByReading(viewer.SearchField, viewer.SecondField) < 0) {
    PrintMessages(window, viewer::texts::kReadingNotFound);
    return 1;
  }
  for (long i = 0; i < steps; ++i) {
    if (next) {
      if (viewer.RecordNumber >= viewer.RecordCount) break;  // Next would stay put
      viewer.Button3Click();
    } else {
      if (viewer.RecordNumber < 2) break;  // Previous would stay put
      viewer.Button2Click();
    }
  }
  for (viewer::Control label :
       {viewer::Control::kLabel6, viewer::Control::kLabel7, viewer::Control::kLabel8,
        viewer::Control::kLabel9, viewer::Control::kLabel10}) {
    PrintCaption(window, label);
  }
  return 0;
}

}  // namespace novark::cli
