// The kanji search (SeekPrefecture, ListByKanji) over any data file, and over
// a data file rewritten in place between the seek and the listing.
//
// The input is a script line, then the data file:
//   byte 0            the prefecture: byte % 48 gives the 47 items of the
//                     prefecture list, or 47 for the name after the second TAB
//                     (a text typed into ComboBox1 and picked)
//   bytes up to TAB   the actions, in order:
//                       S  the seek (a change to Edit1)     L  Enter: the listing
//                       R  a reading search in between
//                       ! = # ~ >  the file rewritten in place (see Rewritten)
//   after the TAB     the text listed
//   after the LF      the data file
//
// Properties of every listing, whatever came before it (a fresh seek, none,
// a reading search, a rewrite): it lists exactly the records of the
// prefecture's run in the file as it is now, starting with the run's first
// record, whose city or town holds every term (or, when none does, holds it
// with the spellings folded, which a message then says), each as "code-with-hyphen
// prefecture city town" cut to 255 bytes at a character boundary; it returns
// their number; it says nothing was found exactly when nothing was and the
// run ended at another prefecture's record; and the file stays within its
// bytes. The records are parsed by ParseRecordFields, which its own target
// fuzzes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "common/spelling_variants.h"
#include "fuzz/viewer_fuzz_support.h"
#include "tests/support/record_file_model.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace {

using novark::fuzzing::Check;
using novark::viewer::Viewer;

constexpr std::size_t kLimit = novark::viewer::kLineReadLimit - 1;
// Longer scripts only make a run slower.
constexpr std::size_t kMaxActions = 64;

// The prefecture key of a line as the seek takes it: `length` bytes of field
// 7 after its opening quote, no further than the line feed or a NUL.
std::string Key(std::string_view line, std::size_t length) {
  std::size_t p = 0;
  for (int k = 1; k < 7; ++k) {
    p = line.find(',', p);
    if (p == std::string_view::npos) return {};
    ++p;
  }
  if (p < line.size() && line[p] == '"') ++p;
  std::string key(line.substr(p, std::min(length, line.find('\n', p) - p)));
  return key.substr(0, key.find('\0'));
}

struct Listing {
  std::vector<std::string> lines;
  bool message = false;  // the run ended at another prefecture's record
  bool at_prefecture = false;
};

// What a listing of `name` must give on `file` with the viewer's terms, as
// typed or, with `folded`, with the spellings of terms, city and town folded.
Listing Expected(const Viewer& v, const std::vector<novark::testing::ModelLine>& lines,
                 const std::string& name, bool folded) {
  Listing expected;
  if (name.empty() || name.size() >= novark::viewer::kFieldCopySize) return expected;
  const std::string wanted = name.substr(0, name.find('\0'));
  std::size_t i = 0;
  std::string key;
  for (; i < lines.size(); ++i) {
    key = Key(lines[i].text, name.size());
    if (novark::EqualIgnoringCase(key.c_str(), wanted.c_str())) break;
  }
  if (i == lines.size()) return expected;
  expected.at_prefecture = true;

  std::string first(v.FirstTerm, static_cast<std::size_t>(v.FirstTermLength));
  std::string second(v.SecondTerm, static_cast<std::size_t>(v.SecondTermLength));
  auto fold = [folded](std::string_view text) {
    return folded ? novark::spelling::FoldSpelling(text) : std::string(text);
  };
  first = fold(first);
  second = fold(second);
  const bool has_first = !first.empty();
  const bool has_second = v.TwoTerms == 1 && !second.empty();
  static novark::fuzzing::FuzzWindow unused;
  static Viewer parser(unused);
  for (; i < lines.size(); ++i) {
    parser.ParseRecordFields(lines[i].text.c_str());
    const novark::viewer::FieldBuffer& f = parser.FieldBuffer;
    if (key != f.PrefectureText) {
      expected.message = expected.lines.empty();
      return expected;
    }
    const std::string city = fold(f.CityText);
    const std::string town = fold(f.TownText);
    auto held = [&](std::string_view term) {
      return city.find(term) != std::string::npos || town.find(term) != std::string::npos;
    };
    if ((!has_first && !has_second) || (has_first && !held(first)) ||
        (has_second && !held(second))) {
      continue;
    }
    std::string code = f.PostalCodeText;
    code.insert(std::min<std::size_t>(code.size(), 3), "-");
    std::string line = code + ' ' + f.PrefectureText + ' ' + f.CityText + ' ' + f.TownText;
    line.resize(novark::CharBoundary(line.data(), std::min<std::size_t>(line.size(), 255)));
    expected.lines.push_back(line);
  }
  return expected;
}

struct Script {
  int item = 0;
  std::string_view actions;
  std::string text;
  std::string name;  // the typed prefecture
  std::string_view file;
};

Script Parse(std::string_view input) {
  Script s;
  const std::size_t lf = input.find('\n');
  std::string_view line = input.substr(0, lf);
  if (lf != std::string_view::npos) s.file = input.substr(lf + 1);
  if (line.empty()) return s;
  s.item = static_cast<unsigned char>(line[0]) % (novark::viewer::kPrefectureCount + 1);
  line.remove_prefix(1);
  const std::size_t tab = line.find('\t');
  s.actions = line.substr(0, tab);
  if (tab == std::string_view::npos) return s;
  line.remove_prefix(tab + 1);
  const std::size_t second_tab = line.find('\t');
  s.text = line.substr(0, second_tab);
  if (second_tab != std::string_view::npos) s.name = line.substr(second_tab + 1);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static novark::fuzzing::MemoryDataFile file;
  static const std::string not_found =
      novark::sjis::FromUtf8(novark::viewer::texts::kKanjiNotFound);
  static const std::string folded_note =
      novark::sjis::FromUtf8(novark::viewer::texts::kKanjiFoundAsFolded);
  const Script script = Parse({reinterpret_cast<const char*>(data), size});
  std::vector<novark::testing::ModelLine> lines;
  auto write = [&](const std::string& bytes) {
    file.Write(bytes);
    lines = novark::testing::ModelLines(file.bytes(), kLimit);
  };
  write(std::string(script.file));

  novark::fuzzing::FuzzWindow window;
  window.checked = novark::viewer::Control::kRadioButton3;
  Viewer v(window);
  Check(v.FormCreate(file.path()), "the data file opens");
  for (const std::string& name : novark::viewer::PrefectureTable()) window.AddComboItem(name);
  window.AddComboItem(script.name);
  window.SetComboItemIndex(script.item);
  const std::string name = window.ComboItemText(script.item);

  auto rewrite = write;
  v.SeekPrefecture();
  for (char action : script.actions.substr(0, kMaxActions)) {
    if (const auto bytes = novark::fuzzing::Rewritten(file.bytes(), action)) {
      rewrite(*bytes);
      continue;
    }
    switch (action) {
      case 'S':
        v.SeekPrefecture();
        break;
      case 'L': {
        window.memo.clear();
        window.messages.clear();
        v.SplitSearchTerms(script.text);
        const std::int64_t count = v.ListByKanji();
        Listing expected = Expected(v, lines, name, false);
        // Nothing as typed: the same run, the spellings folded.
        if (expected.lines.empty() && expected.at_prefecture) {
          expected = Expected(v, lines, name, true);
        }
        const bool folded_hit = !expected.lines.empty() && expected.at_prefecture &&
                                Expected(v, lines, name, false).lines.empty();
        Check(count == static_cast<std::int64_t>(window.memo.size()),
              "the count is the lines listed");
        Check(window.memo == expected.lines, "the listing holds the run's matching records");
        Check(window.messages.size() == (expected.message || folded_hit ? 1u : 0u) &&
                  (!expected.message || window.messages[0] == not_found) &&
                  (!folded_hit || window.messages[0] == folded_note),
              "nothing found is said when the run ended without a match, and a folded "
              "match is said to be one");
        const std::int64_t at = v.DataFile.Tell();
        Check(at >= 0 && at <= static_cast<std::int64_t>(file.bytes().size()),
              "the position is in the file");
        break;
      }
      case 'R':
        v.SplitSearchTerms(script.text);
        v.FindByReading(17, 18);
        break;
      default:
        break;
    }
  }
  v.FormClose();
  return 0;
}
