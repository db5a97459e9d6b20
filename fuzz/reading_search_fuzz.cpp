// The reading search and browsing over any data file, and over a data file
// rewritten in place while the viewer runs.
//
// The input is a script line, then the data file:
//   byte 0            the search item: byte % 8 gives items 0 to 3 of the
//                     romaji mode, then items 0 to 3 of the kana mode
//   bytes up to TAB   the actions, in order:
//                       +  Next         -  Previous      ^  Back to first match
//                       s  Enter again (the text split and searched)
//                       ! = # ~ >  the file rewritten in place (see Rewritten)
//   after the TAB     the text searched
//   after the LF      the data file
//
// Properties, after every action of the viewer:
//   - the file position stays within the file;
//   - a record shown is line RecordNumber of the file as it is now, as the
//     line reader delivers it, and the file stands right after it; so Next
//     and Previous step exactly one line and Previous after Next comes back
//     to the same line;
//   - a hit is the first line whose fields begin with the terms, or, when no
//     line has them, the first the terms read as people type them match; a
//     miss means neither finds a line; a hit of that second reading is for
//     input that reads as romaji, kana or a postal code, and the record's
//     field, read the same way, begins with it;
//   - Next and Previous stay put only at the ends; after a step RecordCount
//     is the number of lines of the file as it is now;
//   - a step says the file changed exactly when the record shown is no longer
//     that line of the rewritten file, and then shows nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/full_width.h"
#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "fuzz/viewer_fuzz_support.h"
#include "tests/support/record_file_model.h"
#include "viewer/core/hepburn_reading.h"
#include "viewer/core/record_cursor.h"
#include "viewer/core/texts.h"
#include "viewer/core/typed_input.h"
#include "viewer/core/viewer.h"

namespace {

using novark::fuzzing::Check;
using novark::testing::ModelLine;
using novark::viewer::Viewer;

constexpr std::size_t kLimit = novark::viewer::kLineReadLimit - 1;
// Longer scripts only make a run slower.
constexpr std::size_t kMaxActions = 64;

// A field's value as the search compares it (see the model).
std::string FieldValue(std::string_view line, int field) {
  return novark::testing::ModelFieldValue(line, field, novark::viewer::kFieldCopySize);
}

bool BeginsWith(const std::string& value, std::string_view term) {
  if (value.size() < term.size()) return false;
  for (std::size_t i = 0; i < term.size(); ++i) {
    if (novark::FoldAsciiCase(static_cast<unsigned char>(value[i])) !=
        novark::FoldAsciiCase(static_cast<unsigned char>(term[i]))) {
      return false;
    }
  }
  return true;
}

using Lines = std::vector<ModelLine>;

// What a second-pass hit must be: the input reads as language of the
// field's kind, read the same way the value begins with it. Romaji: the
// term spells romaji syllables and its Hepburn reading matches the value;
// kana: the term in half-width form is kana alone, and the value begins
// with it; the postal code: the value begins with the digits typed.
void CheckSecondPassHit(int field, std::string_view first, std::string_view second,
                        const std::string& value) {
  char half[novark::viewer::kTermSize];
  if (field >= 16 && field <= 18) {
    const novark::viewer::HepburnReading reading(first);
    Check(reading.ReadsAsRomaji(), "a second-pass romaji hit is for input that reads as romaji");
    Check(reading.IsPrefixOf(value.c_str()), "the value begins with the romaji read that way");
  } else if (field >= 4 && field <= 6) {
    const std::string_view term(
        half, novark::ToHalfWidth(first.substr(0, novark::viewer::kTermSize - 1), half));
    for (char c : term) {
      const auto b = static_cast<unsigned char>(c);
      Check(b >= 0xA6 && b <= 0xDF, "a second-pass kana hit is for input of kana alone");
    }
    Check(BeginsWith(value, term), "the value begins with the kana read that way");
  } else {
    char digits[8];
    const std::size_t n = novark::viewer::PostalCodeDigits(first, second, digits);
    Check(n > 0 && BeginsWith(value, std::string_view(digits, n)),
          "a second-pass postal hit begins with the digits typed");
  }
}

// The line number of the line the search must find, or -1: the first line
// whose fields begin with the terms as typed, or, when no line has them, the
// first line that the terms read as people type them match (typed_input.h).
// The query is what the window makes of the terms (blanks around the term of
// a one-field item left out).
int FirstMatch(const Viewer& v, const Lines& lines) {
  const novark::viewer::ReadingQuery query = novark::viewer::MakeReadingQuery(
      v.SearchField, v.SecondField,
      std::string_view(v.FirstTerm, static_cast<std::size_t>(v.FirstTermLength)),
      std::string_view(v.SecondTerm, static_cast<std::size_t>(v.SecondTermLength)),
      v.TwoTerms == 1);
  if (query.search_field == 0) return -1;
  const std::string_view first = query.first_term;
  const std::string_view second = query.second_term;
  const bool use_second = query.second_field != 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!BeginsWith(FieldValue(lines[i].text, query.search_field), first)) continue;
    if (use_second && !BeginsWith(FieldValue(lines[i].text, query.second_field), second)) continue;
    return static_cast<int>(i) + 1;
  }
  const novark::viewer::TypedReading typed(query.search_field, first, second, use_second);
  if (!typed.Worthwhile()) return -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string value = FieldValue(lines[i].text, query.search_field);
    const std::string second_value =
        use_second ? FieldValue(lines[i].text, query.second_field) : "";
    if (typed.Matches(value.c_str(), second_value.c_str())) {
      CheckSecondPassHit(query.search_field, first, second, value);
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

// The record shown is line RecordNumber as the file holds it now, and the
// file stands right after it; nothing is shown when RecordNumber is 0.
void CheckShownInPlace(const Viewer& v, std::string_view file, const Lines& lines) {
  const std::int64_t at = v.DataFile.Tell();
  Check(at >= 0 && at <= static_cast<std::int64_t>(file.size()), "the position is in the file");
  Check(v.RecordNumber >= 0, "RecordNumber is not negative");
  if (v.RecordNumber == 0) return;
  Check(static_cast<std::size_t>(v.RecordNumber) <= lines.size(), "RecordNumber is a line");
  const ModelLine& line = lines[static_cast<std::size_t>(v.RecordNumber) - 1];
  Check(line.start + line.on_disk == at, "the file stands right after the record shown");
  Check(line.on_disk == v.CurrentLineLength, "CurrentLineLength is the line's bytes on disk");
  Check(std::string_view(v.LineBuffer, line.text.size()) == line.text &&
            v.LineBuffer[line.text.size()] == '\0',
        "LineBuffer holds the line");
}

struct Script {
  int item = 0;
  bool romaji = true;
  std::string_view actions;
  std::string text;
  std::string_view file;
};

Script Parse(std::string_view input) {
  Script s;
  const std::size_t lf = input.find('\n');
  std::string_view line = input.substr(0, lf);
  if (lf != std::string_view::npos) s.file = input.substr(lf + 1);
  if (line.empty()) return s;
  const int selector = static_cast<unsigned char>(line[0]) % 8;
  s.item = selector % 4;
  s.romaji = selector < 4;
  line.remove_prefix(1);
  const std::size_t tab = line.find('\t');
  s.actions = line.substr(0, tab);
  if (tab != std::string_view::npos) s.text = line.substr(tab + 1);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static novark::fuzzing::MemoryDataFile file;
  static const std::string changed_message =
      novark::sjis::FromUtf8(novark::viewer::texts::kDataFileChanged);
  const Script script = Parse({reinterpret_cast<const char*>(data), size});
  Lines lines;
  auto write = [&](const std::string& bytes) {
    file.Write(bytes);
    lines = novark::testing::ModelLines(file.bytes(), kLimit);
  };
  write(std::string(script.file));

  novark::fuzzing::FuzzWindow window;
  window.checked = script.romaji ? novark::viewer::Control::kRadioButton1
                                 : novark::viewer::Control::kRadioButton2;
  Viewer v(window);
  Check(v.FormCreate(file.path()), "the data file opens");
  Check(v.RecordCount == static_cast<std::int64_t>(lines.size()),
        "RecordCount is the number of lines");
  // The mode and the item chosen, as the user chooses them.
  script.romaji ? v.RadioButton1Click() : v.RadioButton2Click();
  window.SetComboItemIndex(script.item);
  v.ComboBox1Click();
  const novark::viewer::FieldSelection fields =
      novark::viewer::SelectFields(script.item, script.romaji);
  Check(v.SearchField == fields.search_field, "the item sets the search field");

  bool before_first = false;  // after a miss, before any step
  bool rewritten = false;     // since the record shown was read
  auto search = [&](bool split) {
    if (split) v.SplitSearchTerms(script.text);
    const std::int64_t found = v.FindByReading(v.SearchField, v.SecondField);
    Check(found == FirstMatch(v, lines), "the search finds the first matching line");
    Check(v.RecordNumber == (found < 0 ? 0 : found), "RecordNumber is the line found");
    before_first = found < 0;
    rewritten = false;
    CheckShownInPlace(v, file.bytes(), lines);
  };
  auto step = [&](bool next) {
    const std::int64_t before = v.RecordNumber;
    const std::size_t messages = window.messages.size();
    // Whether the record shown is still that line of the file.
    bool stands = true;
    if (rewritten && before > 0) {
      const std::int64_t start = v.DataFile.Tell() - v.CurrentLineLength;
      stands = static_cast<std::size_t>(before) <= lines.size() &&
               lines[static_cast<std::size_t>(before) - 1].start == start &&
               lines[static_cast<std::size_t>(before) - 1].on_disk == v.CurrentLineLength &&
               std::string_view(v.LineBuffer, lines[before - 1].text.size()) ==
                   lines[static_cast<std::size_t>(before) - 1].text;
    }
    next ? v.Button3Click() : v.Button2Click();
    const bool told = window.messages.size() > messages;
    Check(!told || window.messages.back() == changed_message,
          "a step says only that the file changed");
    if (!stands) Check(told, "a step says so when the record shown is gone");
    if (told) {
      Check(rewritten && before > 0, "a step says the file changed only when it did");
      Check(v.RecordNumber == 0, "after the file changed nothing is shown");
      before_first = false;
    } else if (next) {
      const bool at_end = before >= v.RecordCount || (before == 0 && !before_first);
      Check(v.RecordNumber == (at_end ? before : before + 1),
            "Next steps one line, unless at the end");
      if (v.RecordNumber > 0) before_first = false;
    } else {
      Check(v.RecordNumber == (before < 2 ? before : before - 1),
            "Previous steps one line, unless at line 1");
    }
    rewritten = false;
    Check(v.RecordCount == static_cast<std::int64_t>(lines.size()),
          "RecordCount is the number of lines of the file as it is now");
    CheckShownInPlace(v, file.bytes(), lines);
  };
  auto rewrite = [&](const std::string& bytes) {
    write(bytes);
    rewritten = true;
  };

  search(true);
  for (char action : script.actions.substr(0, kMaxActions)) {
    if (const auto bytes = novark::fuzzing::Rewritten(file.bytes(), action)) {
      rewrite(*bytes);
      continue;
    }
    switch (action) {
      case '+':
        step(true);
        break;
      case '-':
        step(false);
        break;
      case '^':
        v.Button4Click();
        Check(v.RecordNumber == std::max(0, FirstMatch(v, lines)), "Back finds the first match");
        before_first = v.RecordNumber == 0;
        rewritten = false;
        CheckShownInPlace(v, file.bytes(), lines);
        break;
      case 's':
        search(true);
        break;
      default:
        break;
    }
  }
  v.FormClose();
  return 0;
}
