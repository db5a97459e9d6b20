// novark-cli code: every area of a postal code. Its form and options are
// declared below (kCodeCommand).
//
// POSTAL is read as the viewer reads a typed postal code (typed_input.h):
// 1540001, 154-0001, 〒154-0001, full-width digits; it must give all seven
// digits. The record file's lines of that code are grouped into areas
// (postal_area.h) and each is printed as one block, in file order, blocks
// apart by an empty line:
//
//   〒066-0005 北海道 千歳市
//   町域: 協和
//   注記: （８８－２、…、１７５２番地）
//   読み: ﾎｯｶｲﾄﾞｳ ﾁﾄｾｼ ｷｮｳﾜ(88-2､…)
//   ローマ字: HOTUKAIDOU TITOSESI KIYOUWA(88-2…)
//   ローマ字住所: Kyowa, Chitose-shi, Hokkaido 066-0005
//   レコード位置＝ 3092
//
// (町域 and 読み are the town whole as the list splits it over lines; 町域
// without its note; レコード位置 is where `novark-cli find --record R` browses
// from.) With --json, one JSON object per area and line
// (json_output.h). A code that no area has may be a business office's own:
// its offices are printed instead (office_text.h), from NOVARKJ.CSV beside
// the record file. Exit status: 0 found, 1 no area or office of that code
// (the message on stderr) or the data file does not open, 2 usage error.
#include <cstdio>
#include <string>

#include "address/postal_area.h"
#include "address/postal_lookup.h"
#include "address/romanized_address.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/office_text.h"
#include "cli/record_file.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/typed_input.h"

namespace novark::cli {

int RunCode(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"[--json] [--data FILE] POSTAL",
     "郵便番号のすべての町域を、分割された町域をつないでローマ字住所とともに表示する"},
};
constexpr Option kOptions[] = {
    {"data", "FILE", "レコードファイル (既定: novark と同じ探し方)"},
};
constexpr Argument kArguments[] = {
    {"POSTAL", "7桁の郵便番号 (1540001, 154-0001, 〒154-0001)"},
};
// clang-format on

}  // namespace

const Command kCodeCommand = {"code", kForms, kOptions, kArguments, RunCode};

namespace {

void Line(std::string_view label, const std::string& value) {
  PrintDataLine(std::string(label) + ":" + (value.empty() ? "" : " ") + value);
}

void PrintArea(const address::PostalArea& area) {
  auto u8 = [](const std::string& sjis_text) { return sjis::ToUtf8(sjis_text); };
  PrintDataLine("〒" + address::HyphenatedPostalCode(area.postal_code) + " " + u8(area.prefecture) +
                " " + u8(area.city));
  Line("町域", u8(area.town));
  Line("注記", u8(area.note));
  Line("読み", u8(area.prefecture_kana + " " + area.city_kana + " " + area.town_kana_whole));
  Line("ローマ字", area.prefecture_romaji + " " + area.city_romaji + " " + area.town_romaji_whole);
  Line("ローマ字住所", area.romanized_address);
  std::printf("%.*s%ld\n", static_cast<int>(viewer::texts::kRecordPositionPrefix.size()),
              viewer::texts::kRecordPositionPrefix.data(), area.record);
}

}  // namespace

int RunCode(const Invocation& parsed) {
  auto usage_error = [&parsed](std::string_view problem) { return parsed.UsageError(problem); };
  const bool json = parsed.json();
  if (parsed.positional().size() != 1) return usage_error("郵便番号を一つ指定してください");
  char digits[8];
  const std::string typed = sjis::FromTypedUtf8(parsed.positional()[0]);
  if (viewer::PostalCodeDigits(typed, {}, digits) != 7) {
    return usage_error("郵便番号は7桁で指定してください (1540001, 154-0001, 〒154-0001)");
  }

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;
  const std::vector<address::NumberedLine> lines = address::FindPostalCodeLines(cursor, digits);
  if (ReadFailed(cursor)) return 1;
  const std::vector<address::PostalArea> areas = address::GroupAreas(lines);
  if (areas.empty()) {
    if (PrintOfficesOfCode(cursor.path(), digits, json) > 0) return 0;
    std::fprintf(stderr, "novark-cli: 〒%s: %s\n", address::HyphenatedPostalCode(digits).c_str(),
                 std::string(viewer::texts::kKanjiNotFound).c_str());
    return 1;
  }
  bool first = true;
  for (const address::PostalArea& area : areas) {
    if (json) {
      std::printf("%s\n", JsonLine(AreaJson(area)).c_str());
    } else {
      if (!first) std::printf("\n");
      PrintArea(area);
    }
    first = false;
  }
  return 0;
}

}  // namespace novark::cli
