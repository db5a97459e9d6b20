// ShowRecord and ParseRecordFields: the two parsers of a record line and the
// record panel.
//
// Both scans end at the line feed or at the NUL, whichever comes first, also
// where a skip over a comma or quotes reaches one. So a line without a line
// feed (cut, or the last one without a line end) is parsed as far as it goes
// and never beyond, no field ever holds the line feed, and the count that
// ParseRecordFields returns is the offset of the line feed. A field longer
// than its sub-buffer is cut to the capacity, at a character boundary.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "common/sjis.h"
#include "viewer/core/sjis_bytes.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

// The town text of 64 bytes or more is shown on two lines, broken before its
// 64th byte.
constexpr std::size_t kTownBreakAt = 63;
// The postal code is shown with a hyphen as its 5th byte (after the opening
// quote and three digits); the kanji listing puts it 4th, with no quote.
constexpr std::size_t kShownHyphenAt = 4;

// Collects the bytes of one field into its sub-buffer.
class FieldSink {
 public:
  FieldSink() = default;
  FieldSink(char* data, std::size_t capacity) : data_(data), capacity_(capacity) {}
  void Put(char byte) {
    if (length_ + 1 < capacity_) {
      data_[length_++] = byte;
    } else {
      cut_ = true;
    }
  }
  void Finish() {
    if (cut_) length_ = CharBoundary(data_, length_);
    data_[length_] = '\0';
  }

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t length_ = 0;
  bool cut_ = false;
};

// The six sub-buffers of FieldBuffer, reached by field number.
class FieldSinks {
 public:
  explicit FieldSinks(FieldBuffer& b)
      : area_(b.AreaCodeText, sizeof b.AreaCodeText),
        postal_(b.PostalCodeText, sizeof b.PostalCodeText),
        prefecture_(b.PrefectureText, sizeof b.PrefectureText),
        city_(b.CityText, sizeof b.CityText),
        town_(b.TownText, sizeof b.TownText),
        back_link_(b.BackLinkText, sizeof b.BackLinkText) {}

  // The sink of a field the viewer keeps, or nullptr.
  FieldSink* For(int field) {
    switch (field) {
      case format::kAreaCode:
        return &area_;
      case format::kPostalCode:
        return &postal_;
      case format::kPrefectureKanji:
        return &prefecture_;
      case format::kCityKanji:
        return &city_;
      case format::kTownKanji:
        return &town_;
      case format::kBackLink:
        return &back_link_;
      default:
        return nullptr;
    }
  }
  void FinishAll() {
    for (FieldSink* sink : {&area_, &postal_, &prefecture_, &city_, &town_, &back_link_}) {
      sink->Finish();
    }
  }

 private:
  FieldSink area_, postal_, prefecture_, city_, town_, back_link_;
};

// The value of a decimal text as atol reads it (leading blanks, an optional
// sign, digits), held within the range of a 32-bit length.
std::int32_t DecimalValue(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = std::min<long long>(value * 10 + (*text - '0'), INT_MAX);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t ClampToInt32(long long value) {
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

bool Viewer::ReadRecordLine() {
  RecordLineExtent extent = DataFile.ReadRecordLine(LineBuffer, kLineReadLimit);
  if (extent.stored == 0) return false;
  last_read_ = extent;
  return true;
}

std::string_view Viewer::ScanLine() {
  std::string_view line = DataFile.PeekLine(kLineReadLimit - 1);
  scanned_in_place_ = !line.empty();
  if (scanned_in_place_) {
    DataFile.Skip(line.size());
    scanned_on_disk_ = static_cast<std::int64_t>(line.size());
    return line;
  }
  if (!ReadRecordLine()) return {};
  scanned_on_disk_ = last_read_.on_disk;
  return {LineBuffer, last_read_.stored};
}

void Viewer::KeepScannedLine() {
  if (!scanned_in_place_) return;
  DataFile.Seek(-scanned_on_disk_);
  ReadRecordLine();
}

void Viewer::SetLineLengths(const char* line) {
  if (line == LineBuffer && last_read_.stored > 0) {
    // The line as it stands on disk, which is what a step back must cover
    // even when the line was cut or had no line end.
    CurrentLineLength = ClampToInt32(last_read_.on_disk);
    if (last_read_.cut) std::strcpy(FieldBuffer.BackLinkText, last_read_.last_field);
  } else {
    CurrentLineLength = ClampToInt32(static_cast<long long>(std::strlen(line)) + 1);
  }
  PreviousLineLength = ClampToInt32(static_cast<long long>(DecimalValue(FieldBuffer.BackLinkText)) +
                                    format::kLineEndLength);
}

void Viewer::ShowRecord(const char* line) {
  // Plain scan: every byte of a kept field is stored, quotes included. The
  // byte after a comma is stored without being looked at.
  FieldSinks sinks(FieldBuffer);
  int field = 1;
  for (const char* p = line; *p != '\n' && *p != '\0'; ++p) {
    if (*p == ',') {
      ++field;
      if (*++p == '\0' || *p == '\n') break;
    }
    if (FieldSink* sink = sinks.For(field)) sink->Put(*p);
  }
  sinks.FinishAll();
  SetLineLengths(line);

  std::string town = FieldBuffer.TownText;
  if (town.size() > kTownBreakAt) {
    town.insert(kTownBreakAt, 1, '\n');
    town.resize(CharBoundary(town.data(), std::min(town.size(), sizeof FieldBuffer.TownText - 1)));
    std::memcpy(FieldBuffer.TownText, town.c_str(), town.size() + 1);
  }
  std::string postal = FieldBuffer.PostalCodeText;
  postal.insert(std::min(postal.size(), kShownHyphenAt), 1, '-');

  window_.SetCaption(Control::kLabel6, postal);
  window_.SetCaption(Control::kLabel7, FieldBuffer.PrefectureText);
  window_.SetCaption(Control::kLabel8, FieldBuffer.CityText);
  window_.SetCaption(Control::kLabel9, FieldBuffer.TownText);
  static const std::string kPositionPrefix = sjis::FromUtf8(texts::kRecordPositionPrefix);
  window_.SetCaption(Control::kLabel10, kPositionPrefix + std::to_string(RecordNumber));
}

std::int32_t Viewer::ParseRecordFields(const char* line) {
  // Quote-aware scan: the commas and the quotes that enclose a field are
  // skipped, every other byte before the line feed is counted once.
  FieldSinks sinks(FieldBuffer);
  int field = 1;
  std::int32_t count = 0;
  const char* p = line;
  while (*p != '\n' && *p != '\0') {
    // Each test reads a byte only after the ones before it proved not NUL.
    if (p[0] == ',' && p[1] == '"') {  // comma, opening quote
      ++field, p += 2, count += 2;
    }
    if (p[0] == '"' && p[1] == ',' && p[2] == '"') {  // closing quote, comma, opening quote
      ++field, p += 3, count += 3;
    }
    if (p[0] == '"' && p[1] == ',') {  // closing quote before an unquoted field
      ++field, p += 2, count += 2;
    }
    if (p[0] == ',') {
      ++field, p += 1, count += 1;
    }
    if (*p == '\0' || *p == '\n') break;
    if (FieldSink* sink = sinks.For(field)) sink->Put(*p);
    ++p, ++count;
  }
  sinks.FinishAll();
  SetLineLengths(line);
  return count;
}

}  // namespace novark::viewer
