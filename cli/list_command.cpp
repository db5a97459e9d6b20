// novark-cli list: the kanji search of the viewer at a terminal.
//
//   novark-cli list --prefecture NAME [--data FILE] TEXT
//
// NAME is one of the 47 prefectures of the kanji mode (UTF-8, as "東京都").
// The viewer seeks that prefecture, splits TEXT into terms as it splits its
// input, and lists every record of the prefecture whose city or town holds
// the terms: "123-4567 都道府県 市区町村 町域", one line each, then "検索数="
// and the count. Exit status: 0 when something was listed, 1 when nothing
// was (the message on stderr) or the data file does not open, 2 usage error.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/viewer_terminal.h"
#include "common/sjis.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::cli {
namespace {

constexpr std::string_view kUsage = "novark-cli list --prefecture NAME [--data FILE] TEXT";

int PrefectureItem(const std::string& name) {
  for (int i = 0; i < viewer::kPrefectureCount; ++i) {
    if (name == viewer::texts::kPrefectures[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

}  // namespace

int RunList(const Args& args) {
  auto usage_error = [](std::string_view problem) {
    PrintUsageError("list", problem, kUsage);
    return 2;
  };
  ParsedArgs parsed = ParseOptions(args, {"prefecture", "data"});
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

  TerminalViewerWindow window(stdout);
  viewer::Viewer viewer(window);
  if (!OpenDataFile(viewer, window, parsed.Option("data").value_or(""))) return 1;

  for (const std::string& name : viewer::PrefectureTable()) window.AddComboItem(name);
  window.SetComboItemIndex(item);
  viewer.SeekPrefecture();
  viewer.SplitSearchTerms(sjis::FromUtf8(parsed.positional[0]));
  std::int32_t count = viewer.ListByKanji();
  std::printf("%s%d\n", std::string(viewer::texts::kSearchCountPrefix).c_str(), count);
  if (count == 0) {
    std::fflush(stdout);
    PrintMessages(window, viewer::texts::kKanjiNotFound);
    return 1;
  }
  return 0;
}

}  // namespace novark::cli
