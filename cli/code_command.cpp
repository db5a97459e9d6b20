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
// (json_output.h); with --tsv, a header line and one line per area, the
// columns of the JSON keys.
//
// Without POSTAL, every line of standard input is a code (a batch; blank
// lines are passed over, input_lines.h), answered in order as above, and the
// JSON objects and TSV lines start with the `input` that asked for them. The
// record file is then read once into memory (code_index.h gives the same
// lines as the scan of one code) and every code is answered from there; a
// single code is found by a plain scan, which is faster for one. A line that
// is no code, or a code of no area, is answered by its error: in text on
// stderr ("novark-cli: 入力3行目: 〒100-0000: 指定地域が見つかりません"),
// with --json as an object of input and error, with --tsv as a line whose
// error column says it; the batch goes on.
//
// A code that no area has may be a business office's own: its offices are
// answered instead (office_text.h), from NOVARKJ.CSV beside the record file
// (read once into memory for a batch), as blocks of their own, or as JSON
// objects whose "kind" is "office" or "po_box" ("area" for an area); the
// TSV columns are those of both.
//
// Exit status: 0 when every code was found, 1 when one was not or the data
// file does not open, 2 usage error.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "address/business_offices.h"
#include "address/code_index.h"
#include "address/postal_area.h"
#include "address/postal_lookup.h"
#include "address/romanized_address.h"
#include "cli/commands.h"
#include "cli/input_lines.h"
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
    {"[--json|--tsv] [--data FILE] POSTAL",
     "郵便番号のすべての町域を、分割された町域をつないでローマ字住所とともに表示する"},
    {"[--json|--tsv] [--data FILE] < FILE",
     "標準入力の1行に1件の郵便番号を、順に答える"},
};
constexpr Option kOptions[] = {
    {"data", "FILE", "レコードファイル (既定: novark と同じ探し方)"},
    {"tsv", "", "タブ区切り (見出し行と、1町域に1行; 列は JSON のキー)"},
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

namespace {

// How the areas are written: blocks, JSON lines or TSV lines.
class Writer {
 public:
  Writer(const Invocation& parsed, bool batch)
      : json_(parsed.json()), tsv_(parsed.Flag("tsv")), batch_(batch) {}

  void Area(const address::PostalArea& area, const std::string& input) {
    if (!json_ && !tsv_) {
      if (!first_) std::printf("\n");
      first_ = false;
      PrintArea(area);
      return;
    }
    if (json_) {
      std::string line = AreaJsonLine(area, batch_ ? &input : nullptr);
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
      return;
    }
    nlohmann::ordered_json object;
    if (batch_) object["input"] = input;
    object.update(AreaJson(area));
    Write(object);
  }

  void Office(const address::BusinessOffice& office, const std::string& input) {
    if (!json_ && !tsv_) {
      if (!first_) std::printf("\n");
      first_ = false;
      PrintOffice(office);
      return;
    }
    nlohmann::ordered_json object;
    if (batch_) object["input"] = input;
    object.update(OfficeJson(office));
    Write(object);
  }

  void Error(const std::string& input, const std::string& where, const std::string& error) {
    if (!json_ && !tsv_) {
      std::fflush(stdout);  // what stdout holds so far comes first on a terminal
      PrintErrorLine("novark-cli: " + (where.empty() ? "" : where + ": ") + error);
      return;
    }
    if (!batch_) {  // one code: the message alone, as in text
      PrintErrorLine("novark-cli: " + error);
      return;
    }
    Write({{"input", input}, {"error", error}});
  }

 private:
  void Write(const nlohmann::ordered_json& object) {
    if (json_) {
      std::printf("%s\n", JsonLine(object).c_str());
      return;
    }
    if (columns_.empty()) {
      // An area's keys, then those only an office has.
      nlohmann::ordered_json shape;
      if (batch_) shape["input"] = "";
      shape.update(AreaJson({}));
      const nlohmann::ordered_json office = OfficeJson({});
      for (const auto& [key, value] : office.items()) {
        if (!shape.contains(key)) shape[key] = value;
      }
      if (batch_) shape["error"] = "";
      columns_ = TsvColumns(shape);
      std::printf("%s\n", TsvHeader(columns_).c_str());
    }
    std::printf("%s\n", TsvLine(object, columns_).c_str());
  }

  bool json_, tsv_, batch_;
  bool first_ = true;
  std::vector<std::string> columns_;
};

// The seven digits of a typed code, or nullopt.
std::optional<std::string> Digits(const std::string& typed_utf8) {
  char digits[8];
  if (viewer::PostalCodeDigits(sjis::FromTypedUtf8(typed_utf8), {}, digits) != 7) {
    return std::nullopt;
  }
  return std::string(digits, 7);
}

constexpr std::string_view kNotSeven =
    "郵便番号は7桁で指定してください (1540001, 154-0001, 〒154-0001)";

std::string NotFound(std::string_view digits) {
  return "〒" + address::HyphenatedPostalCode(digits) + ": " +
         std::string(viewer::texts::kKanjiNotFound);
}

int RunBatch(const Invocation& parsed) {
  address::CodeIndex index;
  address::BusinessOffices offices;
  if (!ReadRecordFileIntoMemory(parsed.Option("data").value_or(""), &address::BuildCodeIndex, index,
                                offices)) {
    return 1;
  }
  Writer writer(parsed, true);
  BufferBatchOutput();
  int status = 0;
  InputLines lines(stdin);
  for (std::string line; lines.Next(line);) {
    const std::optional<std::string> digits = lines.cut() ? std::nullopt : Digits(line);
    if (!digits) {
      writer.Error(line, lines.Where(), std::string(kNotSeven));
      status = 1;
      continue;
    }
    const std::vector<address::PostalArea> areas = address::GroupAreas(index.LinesOfCode(*digits));
    for (const address::PostalArea& area : areas) writer.Area(area, line);
    if (!areas.empty()) continue;
    const std::vector<address::BusinessOffice> found = offices.Find(*digits);
    for (const address::BusinessOffice& office : found) writer.Office(office, line);
    if (found.empty()) {
      writer.Error(line, lines.Where(), NotFound(*digits));
      status = 1;
    }
  }
  if (lines.failed()) {
    PrintErrorLine("novark-cli: 標準入力を読めません");
    status = 1;
  }
  return status;
}

}  // namespace

int RunCode(const Invocation& parsed) {
  if (parsed.json() && parsed.Flag("tsv")) {
    return parsed.UsageError("--json と --tsv は一緒に指定できません");
  }
  if (parsed.positional().empty()) return RunBatch(parsed);
  const std::optional<std::string> digits = Digits(parsed.positional()[0]);
  if (!digits) return parsed.UsageError(kNotSeven);

  viewer::RecordCursor cursor;
  if (!OpenRecordFile(cursor, parsed.Option("data").value_or(""))) return 1;
  const std::vector<address::NumberedLine> lines = address::FindPostalCodeLines(cursor, *digits);
  if (ReadFailed(cursor)) return 1;
  const std::vector<address::PostalArea> areas = address::GroupAreas(lines);
  Writer writer(parsed, false);
  if (areas.empty()) {
    const std::vector<address::BusinessOffice> offices =
        address::FindOfficesBeside(cursor.path(), *digits);
    for (const address::BusinessOffice& office : offices) writer.Office(office, "");
    if (!offices.empty()) return 0;
    writer.Error("", "", NotFound(*digits));
    return 1;
  }
  for (const address::PostalArea& area : areas) writer.Area(area, "");
  return 0;
}

}  // namespace novark::cli
