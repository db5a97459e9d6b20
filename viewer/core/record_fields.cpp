#include "viewer/core/record_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/sjis.h"
#include "common/sjis_bytes.h"
#include "format/record_format.h"
#include "viewer/core/texts.h"

namespace novark::viewer {
namespace {

// The town text of 64 bytes or more is shown on two lines, broken before its
// 64th byte.
constexpr std::size_t kTownBreakAt = 63;
// The postal code is shown with a hyphen as its 5th byte (after the opening
// quote and three digits); the kanji listing puts it 4th, with no quote.
constexpr std::size_t kShownHyphenAt = 4;
constexpr std::size_t kListedHyphenAt = 3;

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

}  // namespace

void ScanPlainFields(const char* line, FieldBuffer& fields) {
  FieldSinks sinks(fields);
  int field = 1;
  for (const char* p = line; *p != '\n' && *p != '\0'; ++p) {
    if (*p == ',') {
      ++field;
      if (*++p == '\0' || *p == '\n') break;
    }
    if (FieldSink* sink = sinks.For(field)) sink->Put(*p);
  }
  sinks.FinishAll();
}

std::int32_t ScanQuotedFields(const char* line, FieldBuffer& fields) {
  FieldSinks sinks(fields);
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
  return count;
}

ShownRecord ShowFields(FieldBuffer& fields, std::int64_t record_number) {
  std::string town = fields.TownText;
  if (town.size() > kTownBreakAt) {
    town.insert(kTownBreakAt, 1, '\n');
    town.resize(CharBoundary(town.data(), std::min(town.size(), sizeof fields.TownText - 1)));
    std::memcpy(fields.TownText, town.c_str(), town.size() + 1);
  }
  std::string postal = fields.PostalCodeText;
  postal.insert(std::min(postal.size(), kShownHyphenAt), 1, '-');
  static const std::string kPositionPrefix = sjis::FromUtf8(texts::kRecordPositionPrefix);
  return {postal, fields.PrefectureText, fields.CityText, town,
          kPositionPrefix + std::to_string(record_number)};
}

std::string_view FormatListedLine(const FieldBuffer& fields, char (&out)[kResultLineSize]) {
  char code[sizeof fields.PostalCodeText + 1];
  const std::size_t code_length = std::strlen(fields.PostalCodeText);
  const std::size_t hyphen = std::min(code_length, kListedHyphenAt);
  std::memcpy(code, fields.PostalCodeText, hyphen);
  code[hyphen] = '-';
  std::memcpy(code + hyphen + 1, fields.PostalCodeText + hyphen, code_length - hyphen + 1);
  const int n = std::snprintf(out, kResultLineSize, "%s %s %s %s", code, fields.PrefectureText,
                              fields.CityText, fields.TownText);
  const std::size_t length =
      std::min<std::size_t>(static_cast<std::size_t>(n), kResultLineSize - 1);
  return {out, CharBoundary(out, length)};
}

}  // namespace novark::viewer
