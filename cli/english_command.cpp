// novark-cli english: a whole Japanese address to its postal code and its
// English form. Its form and options are declared below (kEnglishCommand).
//
// ADDRESS (UTF-8) is read as address_parser.h reads an address, against the
// areas of the record file, which is read once per process into memory
// (area_index.h); without ADDRESS, every line of standard input is an
// address (a batch; blank lines are passed over, a UTF-8 byte-order mark and
// a CR before the line end are no part of a line). Each address is answered
// on one line:
//   text    the English line on stdout
//             4-2-8 Shibakoen, Minato-ku, Tokyo 105-0011, Japan
//           and each warning on stderr ("novark-cli: 入力3行目: …" in a batch);
//   --json  one object on stdout, keys in this order: input, postal_code
//           ("105-0011"), line, address_line1, address_line2, city,
//           prefecture, country, area (the kanji area the address was read
//           to: 東京都港区芝公園), warnings (an array).
//   --tsv   a header line, then one line per address: the columns of the
//           JSON keys, error and candidates (one cell, "105-0011 東京都港区芝公園"
//           each, " / " between them), kind and name (an office's) included,
//           empty where an answer has none.
// A business office's own postal code alone (1008370, 〒060-8621) is
// answered by the office's romanized address from NOVARKJ.CSV beside the
// record file: the line with ", Japan", or with --json an object of input,
// kind ("office", "po_box"), postal_code, line, name, country, area (the
// office's address in kanji) and warnings; an office whose town the record
// file lacks has no line (a warning says so, and the status is 1).
// An address that cannot be read is answered by its error instead: in text
// on stderr ("novark-cli: 入力3行目: 町域「…」が見つかりません: …"), with
// --json as an object of input, error, candidates (for an address of several
// areas: each area's postal_code and area) and warnings. A batch goes on
// after it. Control bytes of the input are written as \xHH (terminal_text.h)
// or escaped in JSON.
//
// Exit status: 0 when every address was read, 1 when one was not or the
// record file does not open, 2 for a usage error.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "address/address_parser.h"
#include "address/area_index.h"
#include "address/business_offices.h"
#include "address/english_address.h"
#include "address/romanized_address.h"
#include "cli/commands.h"
#include "cli/input_lines.h"
#include "cli/json_output.h"
#include "cli/record_file.h"
#include "cli/terminal_text.h"
#include "common/sjis.h"

namespace novark::cli {

int RunEnglish(const Invocation& parsed);

namespace {

// clang-format off
constexpr Form kForms[] = {
    {"[--json|--tsv] [--data FILE] ADDRESS",
     "住所から郵便番号と英語の住所 (1行と、フォームの項目ごと) を作る"},
    {"[--json|--tsv] [--data FILE] < FILE",
     "標準入力の1行に1件の住所を、1件に1行で答える"},
};
constexpr Option kOptions[] = {
    {"data", "FILE", "レコードファイル (既定: novark と同じ探し方)"},
    {"tsv", "", "タブ区切り (見出し行と、1件に1行; 列は JSON のキー)"},
};
constexpr Argument kArguments[] = {
    {"ADDRESS", "住所 (〒105-0011 東京都港区芝公園4-2-8 メゾン芝101号室)"},
};
// clang-format on

}  // namespace

const Command kEnglishCommand = {"english", kForms, kOptions, kArguments, RunEnglish};

namespace {

std::string U8(std::string_view sjis_text) {
  return sjis::ToUtf8(sjis_text);
}

// The kanji area an address was read to: 東京都港区芝公園.
std::string AreaText(const address::AreaIndex& index, address::AreaIndex::AreaId id) {
  const address::AreaIndex::Municipality& m = index.municipality(index.MunicipalityOf(id));
  return U8(m.prefecture + m.city + std::string(index.Town(id)));
}

class Answerer {
 public:
  Answerer(const address::AreaIndex& index, const address::BusinessOffices& offices, bool json,
           bool tsv)
      : index_(index), offices_(offices), json_(json), tsv_(tsv) {}

  // Reads one address (UTF-8) and answers it; false when it was not read.
  // `where` names the input line in messages ("" for the argument).
  bool Answer(const std::string& input, const std::string& where) {
    // A postal code alone that is no area's may be a business office's own
    // code: answered by the office's address (NOVARKJ.CSV beside the record
    // file); one that is no office's either is read as an address, which
    // reports the code as not in the list.
    if (const auto answered = AnswerOffice(input, where)) return *answered;
    const address::ReadAddressResult read = address::ReadAddress(index_, sjis::FromUtf8(input));
    const bool found = read.outcome == address::ReadAddressResult::Outcome::kFound;
    std::vector<std::string> warnings;
    for (const std::string& w : read.warnings) warnings.push_back(U8(w));
    if (!found) {
      Error(input, where, read, warnings);
      return false;
    }
    const address::EnglishAddress english = address::MakeEnglishAddress(index_, read);
    for (const std::string& w : english.warnings) warnings.push_back(U8(w));
    if (json_ || tsv_) {
      nlohmann::ordered_json object;
      object["input"] = input;
      object["postal_code"] = english.postal_code;
      object["line"] = U8(english.line);
      object["address_line1"] = U8(english.address_line1);
      object["address_line2"] = U8(english.address_line2);
      object["city"] = english.city;
      object["prefecture"] = english.prefecture;
      object["country"] = english.country;
      object["area"] = AreaText(index_, read.areas.front());
      object["warnings"] = warnings;
      Write(object);
      return true;
    }
    PrintDataLine(U8(english.line));
    for (const std::string& w : warnings) Message(where, w);
    return true;
  }

 private:
  // The answer for an office's code alone, when the input is one: its
  // romanized address with the country, the office's name beside it. Of
  // several offices of one code, the first in the list is answered, and a
  // warning says how many share it.
  std::optional<bool> AnswerOffice(const std::string& input, const std::string& where) {
    std::string_view rest;
    const std::string typed = sjis::FromUtf8(input);
    const std::string code = address::LeadingPostalCode(typed, &rest);
    if (code.empty() || rest.find_first_not_of(" \t") != std::string_view::npos ||
        !index_.AreasOfCode(code).empty()) {
      return std::nullopt;
    }
    const std::vector<address::BusinessOffice> offices = offices_.Find(code);
    if (offices.empty()) return std::nullopt;
    const address::BusinessOffice& office = offices.front();
    std::vector<std::string> warnings;
    if (offices.size() > 1) {
      warnings.push_back("この郵便番号の事業所は" + std::to_string(offices.size()) +
                         "件あります: 最初の " + U8(office.name) + " の住所です");
    }
    const std::string line = office.found ? office.address_romaji + ", Japan" : "";
    if (!office.found) {
      warnings.push_back("事業所 " + U8(office.name) +
                         " の町域がレコードファイルにないため、英語の住所は作れません");
    }
    if (json_ || tsv_) {
      nlohmann::ordered_json object;
      object["input"] = input;
      object["kind"] = office.po_box ? "po_box" : "office";
      object["postal_code"] = address::HyphenatedPostalCode(office.postal_code);
      object["line"] = line;
      object["name"] = U8(office.name);
      object["country"] = "Japan";
      object["area"] = U8(office.prefecture + office.city + office.town + office.street);
      object["warnings"] = warnings;
      Write(object);
      return office.found;
    }
    if (office.found) PrintDataLine(line);
    for (const std::string& w : warnings) Message(where, w);
    return office.found;
  }

  void Error(const std::string& input, const std::string& where,
             const address::ReadAddressResult& read, const std::vector<std::string>& warnings) {
    if (json_ || tsv_) {
      nlohmann::ordered_json object;
      object["input"] = input;
      object["error"] = U8(read.error);
      nlohmann::ordered_json candidates = nlohmann::ordered_json::array();
      for (address::AreaIndex::AreaId id : read.areas) {
        const std::string code = address::HyphenatedPostalCode(index_.PostalCode(id));
        const std::string area = AreaText(index_, id) + U8(index_.NoteInParentheses(id));
        if (tsv_) {
          candidates.push_back(code + " " + area);  // one cell: "105-0011 東京都港区芝公園"
        } else {
          candidates.push_back({{"postal_code", code}, {"area", area}});
        }
      }
      object["candidates"] = candidates;
      object["warnings"] = warnings;
      Write(object);
      return;
    }
    for (const std::string& w : warnings) Message(where, w);
    Message(where, U8(read.error) + (where.empty() ? "" : " (" + Shortened(input) + ")"));
  }

  // One answer as a JSON line, or as a TSV line under the header, which
  // comes before the first.
  void Write(const nlohmann::ordered_json& object) {
    if (json_) {
      std::printf("%s\n", JsonLine(object).c_str());
      return;
    }
    static const std::vector<std::string> kColumns = {
        "input", "postal_code", "line",    "address_line1", "address_line2",
        "city",  "prefecture",  "country", "area",          "warnings",
        "error", "candidates",  "kind",    "name"};
    if (!header_written_) std::printf("%s\n", TsvHeader(kColumns).c_str());
    header_written_ = true;
    std::printf("%s\n", TsvLine(object, kColumns).c_str());
  }

  // The input as a message names it: its first 200 bytes at most, cut
  // before a UTF-8 character, and "…" for the rest.
  static std::string Shortened(const std::string& input) {
    constexpr std::size_t kShown = 200;
    if (input.size() <= kShown) return input;
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) --cut;
    return input.substr(0, cut) + "…";
  }

  // "novark-cli: 入力3行目: text" on stderr, control bytes escaped; after
  // what stdout holds so far, so the two read in order on one terminal.
  void Message(const std::string& where, const std::string& text) {
    std::fflush(stdout);
    PrintErrorLine("novark-cli: " + (where.empty() ? "" : where + ": ") + text);
  }

  const address::AreaIndex& index_;
  const address::BusinessOffices& offices_;
  bool json_, tsv_;
  bool header_written_ = false;
};

}  // namespace

int RunEnglish(const Invocation& parsed) {
  const std::vector<std::string>& positional = parsed.positional();
  if (parsed.json() && parsed.Flag("tsv")) {
    return parsed.UsageError("--json と --tsv は一緒に指定できません");
  }
  if (positional.size() == 1 && positional[0].empty()) {
    return parsed.UsageError("住所を指定してください");
  }
  address::AreaIndex index;
  address::BusinessOffices offices;
  if (!ReadRecordFileIntoMemory(parsed.Option("data").value_or(""), &address::BuildAreaIndex, index,
                                offices)) {
    return 1;
  }
  Answerer answerer(index, offices, parsed.json(), parsed.Flag("tsv"));
  if (positional.size() == 1) return answerer.Answer(positional[0], "") ? 0 : 1;

  BufferBatchOutput();
  int status = 0;
  InputLines lines(stdin);
  // A line cut at its longest is still longer than any address, and is
  // refused as such.
  for (std::string line; lines.Next(line);) {
    if (!answerer.Answer(line, lines.Where())) status = 1;
  }
  if (lines.failed()) {
    PrintErrorLine("novark-cli: 標準入力を読めません");
    status = 1;
  }
  return status;
}

}  // namespace novark::cli
