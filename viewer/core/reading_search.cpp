// The reading search: the split of the input into terms, the field-selection
// table and the sequential prefix search over the data file, with a second
// pass for input as people type it today (typed_input.h) when the first
// finds nothing.
#include <algorithm>
#include <cstring>

#include "common/sjis.h"
#include "viewer/core/line_scan.h"
#include "viewer/core/sjis_bytes.h"
#include "viewer/core/texts.h"
#include "viewer/core/typed_input.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

// Copies a term into its buffer, cut to the capacity at a character boundary.
std::int32_t StoreTerm(char (&to)[kTermSize], std::string_view term) {
  std::size_t n = CharBoundary(term.data(), std::min(term.size(), kTermSize - 1));
  if (n > 0) std::memcpy(to, term.data(), n);
  to[n] = '\0';
  return static_cast<std::int32_t>(n);
}

// Copies the value that starts at `from` (an opening quote skipped; up to
// the next comma, quote, line feed or the end) into a field copy, leaving out
// CR bytes as the text-mode read does, cut to its capacity. Returns the byte
// that ended the value.
const char* CopyValue(const char* from, const char* end, char (&to)[kFieldCopySize]) {
  while (from < end && *from == '\r') ++from;  // as if read: the quote comes first
  if (from < end && *from == '"') ++from;
  std::size_t n = 0;
  for (;;) {
    const char* stop = ValueStop(from, end);
    std::size_t take = std::min(static_cast<std::size_t>(stop - from), kFieldCopySize - 1 - n);
    std::memcpy(to + n, from, take);
    n += take;
    if (stop == end || *stop != '\r') {
      to[n] = '\0';
      return stop;
    }
    from = stop + 1;
  }
}

// Copies the value of field `first` of the line into first_copy and, when
// `second` lies after it, the value of field `second` into second_copy.
// Fields are found by counting commas, from the byte that ended the first
// value for the second; a field the line lacks leaves its copy as it was.
void CopyFields(std::string_view line, int first, char (&first_copy)[kFieldCopySize], int second,
                char (&second_copy)[kFieldCopySize]) {
  const char* end = line.data() + line.size();
  const char* p = AfterCommas(line.data(), end, first - 1);
  if (!p) return;
  p = CopyValue(p, end, first_copy);
  if (second <= first) return;
  p = AfterCommas(p, end, second - first);
  if (p) CopyValue(p, end, second_copy);
}

}  // namespace

FieldSelection SelectFields(int item_index, bool romaji) {
  // Rows: prefecture, city, town, postal code.
  static constexpr FieldSelection kRomaji[] = {
      {format::kPrefectureRomaji, format::kCityRomaji},
      {format::kCityRomaji, format::kTownRomaji},
      {format::kTownRomaji, 0},
      {format::kPostalCode, 0},
  };
  static constexpr FieldSelection kKana[] = {
      {format::kPrefectureKana, format::kCityKana},
      {format::kCityKana, format::kTownKana},
      {format::kTownKana, 0},
      {format::kPostalCode, 0},
  };
  if (item_index < 0 || item_index > 3) return {0, 0};
  return romaji ? kRomaji[item_index] : kKana[item_index];
}

void Viewer::SplitSearchTerms(std::string_view text) {
  std::size_t separator = text.find(' ');
  std::size_t width = 1;
  if (separator == std::string_view::npos) {
    separator = text.find(kFullWidthSpace);
    width = kFullWidthSpace.size();
  }
  if (separator == std::string_view::npos) {
    FirstTermLength = StoreTerm(FirstTerm, text);
    SecondTermLength = StoreTerm(SecondTerm, {});
    TwoTerms = 0;
    return;
  }
  std::string_view second = text.substr(separator + width);
  while (!second.empty() && IsBlankOrControl(static_cast<unsigned char>(second.back()))) {
    second.remove_suffix(1);
  }
  FirstTermLength = StoreTerm(FirstTerm, text.substr(0, separator));
  SecondTermLength = StoreTerm(SecondTerm, second);
  TwoTerms = 1;
}

std::int32_t Viewer::FindByReading(std::int32_t search_field, std::int32_t second_field) {
  const bool use_second = TwoTerms == 1 && second_field == search_field + 1;
  const std::string_view first_term(FirstTerm, static_cast<std::size_t>(FirstTermLength));
  const std::string_view second_term(SecondTerm, static_cast<std::size_t>(SecondTermLength));
  // A field no line has matches nothing.
  const bool searchable = search_field >= 1 && search_field <= format::kRecordFieldCount;
  auto show_found = [&] {
    KeepScannedLine();
    ShowRecord(LineBuffer);
    window_.SetEnabled(Control::kButton2, true);
    window_.SetEnabled(Control::kButton3, true);
    window_.SetEnabled(Control::kButton4, true);
    browse_position_ = BrowsePosition::kOnRecord;
    return RecordNumber;
  };

  RecordNumber = 0;
  DataFile.Rewind();
  seek_fresh_ = false;
  while (searchable) {
    std::string_view line = ScanLine();
    if (line.empty()) break;
    ++RecordNumber;
    FirstFieldCopy[0] = SecondFieldCopy[0] = '\0';
    CopyFields(line, search_field, FirstFieldCopy, use_second ? second_field : 0, SecondFieldCopy);
    if (!StartsWithIgnoringCase(FirstFieldCopy, first_term)) continue;
    if (use_second && !StartsWithIgnoringCase(SecondFieldCopy, second_term)) continue;
    return show_found();
  }

  // Nothing as typed: one more pass with the input read as people type it
  // today (Hepburn romaji, hiragana, a hyphenated postal code).
  const TypedReading typed(search_field, first_term, second_term, use_second);
  if (searchable && typed.Worthwhile()) {
    RecordNumber = 0;
    DataFile.Rewind();
    for (std::string_view line = ScanLine(); !line.empty(); line = ScanLine()) {
      ++RecordNumber;
      FirstFieldCopy[0] = SecondFieldCopy[0] = '\0';
      CopyFields(line, search_field, FirstFieldCopy, use_second ? second_field : 0,
                 SecondFieldCopy);
      if (typed.Matches(FirstFieldCopy, SecondFieldCopy)) return show_found();
    }
  }

  window_.ShowMessage(sjis::FromUtf8(texts::kReadingNotFound));
  DataFile.Rewind();
  RecordNumber = 0;
  for (Control label : {Control::kLabel6, Control::kLabel7, Control::kLabel8, Control::kLabel9,
                        Control::kLabel10}) {
    window_.SetCaption(label, "");
  }
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetEnabled(Control::kButton4, false);
  window_.SetFocus(Control::kEdit1);
  browse_position_ = BrowsePosition::kBeforeFirst;
  return -1;
}

}  // namespace novark::viewer
