#include "cli/json_output.h"

#include <cstdio>
#include <utility>

#include "common/sjis.h"
#include "format/record_format.h"
#include "format/record_line.h"

namespace novark::cli {

namespace {

// The texts in UTF-8, converted in one go: record fields hold no LF, and an
// LF converts to itself whatever stands before it, so joining them with LFs
// and splitting the result gives each text as converted alone.
std::vector<std::string> ToUtf8(std::initializer_list<const std::string*> texts) {
  std::string joined;
  for (const std::string* text : texts) {
    joined += *text;
    joined += '\n';
  }
  const std::string utf8 = sjis::ToUtf8(joined);
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = utf8.find('\n', at)) != std::string::npos; at = end + 1) {
    out.push_back(utf8.substr(at, end - at));
  }
  out.resize(texts.size());
  return out;
}

}  // namespace

nlohmann::ordered_json AreaJson(const address::PostalArea& area) {
  const std::vector<std::string> u8 =
      ToUtf8({&area.postal_code, &area.prefecture, &area.city, &area.town, &area.note,
              &area.prefecture_kana, &area.city_kana, &area.town_kana, &area.prefecture_romaji,
              &area.city_romaji, &area.town_romaji});
  nlohmann::ordered_json object;
  object["kind"] = "area";  // business offices are "office" or "po_box" (office_text.h)
  object["postal_code"] = u8[0];
  object["prefecture"] = u8[1];
  object["city"] = u8[2];
  object["town"] = u8[3];
  object["note"] = u8[4];
  object["kana"] = {{"prefecture", u8[5]}, {"city", u8[6]}, {"town", u8[7]}};
  object["romaji"] = {{"prefecture", u8[8]}, {"city", u8[9]}, {"town", u8[10]}};
  object["romanized_address"] = area.romanized_address;
  object["record"] = area.record;
  return object;
}

nlohmann::ordered_json RecordJson(const address::PostalArea& area, long record) {
  nlohmann::ordered_json object = AreaJson(area);
  object["record"] = record;
  return object;
}

nlohmann::ordered_json ShortLineJson(std::string_view record_line, long record) {
  while (!record_line.empty() && (record_line.back() == '\n' || record_line.back() == '\r')) {
    record_line.remove_suffix(1);
  }
  address::PostalArea area;
  area.record = record;
  area.line_count = 1;
  format::FieldReader reader(record_line);
  const std::pair<int, std::string*> fields[] = {
      {format::kPostalCode, &area.postal_code},
      {format::kPrefectureKana, &area.prefecture_kana},
      {format::kCityKana, &area.city_kana},
      {format::kTownKana, &area.town_kana},
      {format::kPrefectureKanji, &area.prefecture},
      {format::kCityKanji, &area.city},
  };
  for (const auto& [field, value] : fields) {
    if (!reader.Seek(field)) break;
    *value = reader.Value();
  }
  return AreaJson(area);
}

std::string JsonLine(const nlohmann::ordered_json& object) {
  // The library writes C0 control bytes as \u00XX; DEL too, for a terminal.
  // A raw DEL can only stand inside a string, where its escape means the same.
  std::string text = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  for (std::size_t at = text.find('\x7f'); at != std::string::npos; at = text.find('\x7f', at)) {
    text.replace(at, 1, "\\u007f");
  }
  return text;
}

}  // namespace novark::cli
