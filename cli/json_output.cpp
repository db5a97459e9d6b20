#include "cli/json_output.h"

#include "common/sjis.h"

namespace novark::cli {

nlohmann::ordered_json AreaJson(const viewer::PostalArea& area) {
  auto u8 = [](const std::string& sjis_text) { return sjis::ToUtf8(sjis_text); };
  nlohmann::ordered_json object;
  object["postal_code"] = u8(area.postal_code);
  object["prefecture"] = u8(area.prefecture);
  object["city"] = u8(area.city);
  object["town"] = u8(area.town);
  object["note"] = u8(area.note);
  object["kana"] = {{"prefecture", u8(area.prefecture_kana)},
                    {"city", u8(area.city_kana)},
                    {"town", u8(area.town_kana)}};
  object["romaji"] = {{"prefecture", u8(area.prefecture_romaji)},
                      {"city", u8(area.city_romaji)},
                      {"town", u8(area.town_romaji)}};
  object["romanized_address"] = area.romanized_address;
  object["record"] = area.record;
  return object;
}

std::optional<nlohmann::ordered_json> RecordJson(std::string_view record_line, long record) {
  std::optional<viewer::PostalArea> area = viewer::AreaOfLine(record_line, record);
  if (!area) return std::nullopt;
  return AreaJson(*area);
}

std::string JsonLine(const nlohmann::ordered_json& object) {
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace novark::cli
