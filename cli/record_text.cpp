#include "cli/record_text.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"
#include "format/record_format.h"
#include "format/record_line.h"
#include "viewer/core/texts.h"

namespace novark::cli {
namespace {

// The postal code with its hyphen after the third byte.
std::string Hyphenated(std::string code) {
  code.insert(std::min<std::size_t>(code.size(), 3), 1, '-');
  return code;
}

struct ShownFields {
  std::optional<std::string> postal_code, prefecture, city, town;
};

ShownFields Read(std::string_view record_line) {
  format::FieldReader reader(record_line);
  ShownFields shown;
  auto next = [&](int field, std::optional<std::string>& value) {
    if (reader.Seek(field)) value = reader.Value();
  };
  next(format::kPostalCode, shown.postal_code);
  next(format::kPrefectureKanji, shown.prefecture);
  next(format::kCityKanji, shown.city);
  next(format::kTownKanji, shown.town);
  return shown;
}

}  // namespace

std::array<std::string, 5> PanelLines(std::string_view record_line, std::int64_t record) {
  ShownFields shown = Read(record_line);
  auto quoted = [](const std::optional<std::string>& value) {
    return value ? "\"" + *value + "\"" : std::string();
  };
  if (shown.postal_code) shown.postal_code = Hyphenated(*shown.postal_code);
  static const std::string kPositionPrefix = sjis::FromUtf8(viewer::texts::kRecordPositionPrefix);
  return {quoted(shown.postal_code), quoted(shown.prefecture), quoted(shown.city),
          quoted(shown.town), kPositionPrefix + std::to_string(record)};
}

std::string ListingLine(std::string_view record_line) {
  const ShownFields shown = Read(record_line);
  return Hyphenated(shown.postal_code.value_or("")) + " " + shown.prefecture.value_or("") + " " +
         shown.city.value_or("") + " " + shown.town.value_or("");
}

}  // namespace novark::cli
