// The kanji search: SeekPrefecture finds the first record of the chosen
// prefecture; ListByKanji lists the records of that prefecture whose city or
// town holds the term or terms, one line each in Memo1.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/sjis.h"
#include "viewer/core/line_scan.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/sjis_bytes.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

// A listed line is formatted into a buffer of this size.
constexpr std::size_t kResultLineSize = 256;
// The listing shows the postal code with a hyphen as its 4th byte.
constexpr std::size_t kListedHyphenAt = 3;

// Copies exactly `length` bytes of field 7 of the line, an opening quote
// skipped and CR bytes left out, into `copy` (fewer if the line ends first)
// and ends the copy with a NUL. A line without field 7 leaves the copy empty.
void CopyPrefectureKey(std::string_view line, std::size_t length, char (&copy)[kFieldCopySize]) {
  copy[0] = '\0';
  const char* end = line.data() + line.size();
  const char* p = AfterCommas(line.data(), end, format::kPrefectureKanji - 1);
  if (!p) return;
  while (p < end && *p == '\r') ++p;  // as if read: the quote comes first
  if (p < end && *p == '"') ++p;
  std::size_t n = 0;
  for (; n < length && p < end && *p != '\n'; ++p) {
    if (*p != '\r') copy[n++] = *p;
  }
  copy[n] = '\0';
}

bool Contains(const char* text, std::string_view term) {
  return std::string_view(text).find(term) != std::string_view::npos;
}

}  // namespace

const std::array<std::string, kPrefectureCount>& PrefectureTable() {
  static const std::array<std::string, kPrefectureCount> table = [] {
    std::array<std::string, kPrefectureCount> names;
    for (int i = 0; i < kPrefectureCount; ++i) names[i] = sjis::FromUtf8(texts::kPrefectures[i]);
    return names;
  }();
  return table;
}

void Viewer::SeekPrefecture() {
  RecordNumber = 0;
  browse_position_ = BrowsePosition::kNone;
  CheckDataFile();
  const int item = window_.ComboItemIndex();
  const std::string name = item < 0 ? std::string() : window_.ComboItemText(item);
  const bool usable = !name.empty() && name.size() < sizeof PrefectureName;
  const std::size_t length = usable ? name.size() : 0;
  std::memcpy(PrefectureName, name.data(), length);
  PrefectureName[length] = '\0';
  PrefectureNameLength = static_cast<std::int32_t>(length);
  SearchField = format::kPrefectureKanji;
  FirstFieldCopy[0] = '\0';
  seek_found_ = false;
  seek_fresh_ = true;
  DataFile.Rewind();
  if (!usable) return;

  for (std::string_view line = ScanLine(); !line.empty(); line = ScanLine()) {
    CopyPrefectureKey(line, length, FirstFieldCopy);
    if (EqualIgnoringCase(FirstFieldCopy, PrefectureName)) {
      // Back to the start of the record, so the listing includes it.
      DataFile.Seek(-scanned_on_disk_);
      seek_found_ = true;
      return;
    }
  }
  FirstFieldCopy[0] = '\0';
}

std::int32_t Viewer::ListByKanji() {
  browse_position_ = BrowsePosition::kNone;
  CheckDataFile();  // a change since the seek moved the prefecture's records
  if (!seek_fresh_) {
    SeekPrefecture();
    window_.Clear(Control::kMemo1);
  }
  seek_fresh_ = false;
  RecordNumber = 0;
  std::int32_t count = 0;
  if (!seek_found_) return count;

  const bool has_first = FirstTermLength > 0;
  const bool has_second = TwoTerms == 1 && SecondTermLength > 0;
  const std::string_view first(FirstTerm, static_cast<std::size_t>(FirstTermLength));
  const std::string_view second(SecondTerm, static_cast<std::size_t>(SecondTermLength));
  auto in_city_or_town = [this](std::string_view term) {
    return Contains(FieldBuffer.CityText, term) || Contains(FieldBuffer.TownText, term);
  };

  while (ReadRecordLine()) {
    RecordNumber = ParseRecordFields(LineBuffer);
    if (std::strcmp(FieldBuffer.PrefectureText, FirstFieldCopy) != 0) {
      if (count == 0) window_.ShowMessage(sjis::FromUtf8(texts::kKanjiNotFound));
      return count;
    }
    if (!has_first && !has_second) continue;
    if (has_first && !in_city_or_town(first)) continue;
    if (has_second && !in_city_or_town(second)) continue;

    char code[sizeof FieldBuffer.PostalCodeText + 1];
    std::size_t code_length = std::strlen(FieldBuffer.PostalCodeText);
    std::size_t hyphen = std::min(code_length, kListedHyphenAt);
    std::memcpy(code, FieldBuffer.PostalCodeText, hyphen);
    code[hyphen] = '-';
    std::memcpy(code + hyphen + 1, FieldBuffer.PostalCodeText + hyphen, code_length - hyphen + 1);

    char result[kResultLineSize];
    int n = std::snprintf(result, sizeof result, "%s %s %s %s", code, FieldBuffer.PrefectureText,
                          FieldBuffer.CityText, FieldBuffer.TownText);
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof result - 1);
    window_.AddMemoLine(std::string_view(result, CharBoundary(result, length)));
    ++count;
  }
  return count;
}

}  // namespace novark::viewer
