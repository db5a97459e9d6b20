#include "cli/json_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "common/sjis.h"
#include "format/record_format.h"
#include "format/record_line.h"

namespace novark::cli {

namespace {

// The bytes that stand in a JSON string as they are.
constexpr std::array<bool, 256> kAsTheyAre = [] {
  std::array<bool, 256> table{};
  for (int b = 0x20; b < 0x100; ++b) table[b] = b != '"' && b != '\\' && b != 0x7F;
  return table;
}();

bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    if (n > 1) {  // no overlong form, surrogate or code point past U+10FFFF
      const auto c1 = static_cast<unsigned char>(text[i + 1]);
      if ((n == 2 && b < 0xC2) || (n == 3 && b == 0xE0 && c1 < 0xA0) ||
          (n == 3 && b == 0xED && c1 >= 0xA0) || (n == 4 && b == 0xF0 && c1 < 0x90) ||
          (n == 4 && (b > 0xF4 || (b == 0xF4 && c1 >= 0x90)))) {
        return false;
      }
    }
    i += n;
  }
  return true;
}

// A JSON string as JsonLine writes it: the library's escapes (\", \\, \b,
// \f, \n, \r, \t, \u00xx for the other control bytes) and \u007f for DEL.
// Text that is not UTF-8 is left to the library, which puts U+FFFD for what
// does not decode. Text that ToUtf8 made is UTF-8 already: `utf8` spares
// looking again.
void AppendString(std::string& out, std::string_view text, bool utf8 = false) {
  if (!utf8 && !ValidUtf8(text)) {
    out += JsonLine(nlohmann::ordered_json(std::string(text)));
    return;
  }
  out += '"';
  std::size_t plain = 0;  // start of the bytes that stand as they are
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (kAsTheyAre[byte]) continue;
    out.append(text, plain, i - plain);
    plain = i + 1;
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escaped[7];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        out += escaped;
      }
    }
  }
  out.append(text, plain);
  out += '"';
}

// A Shift-JIS field as a JSON string, converted straight into `out`; the
// rare field with a byte to escape or one that is no Shift-JIS goes the
// long way.
void AppendSjisString(std::string& out, std::string_view sjis) {
  out += '"';
  const std::size_t start = out.size();
  if (sjis::AppendUtf8(sjis, out) &&
      std::all_of(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                  [](char c) { return kAsTheyAre[static_cast<unsigned char>(c)]; })) {
    out += '"';
    return;
  }
  out.resize(start - 1);
  AppendString(out, sjis::ToUtf8(sjis), true);
}

}  // namespace

std::string AreaJsonLine(const address::PostalArea& area, const std::string* input) {
  std::string out = "{";
  out.reserve(512);
  if (input != nullptr) {
    out += "\"input\":";
    AppendString(out, *input);
    out += ',';
  }
  out += "\"kind\":\"area\",";  // business offices are "office" or "po_box" (office_text.h)
  const std::pair<const char*, const std::string*> fields[] = {{"postal_code", &area.postal_code},
                                                               {"prefecture", &area.prefecture},
                                                               {"city", &area.city},
                                                               {"town", &area.town},
                                                               {"note", &area.note}};
  for (const auto& [key, value] : fields) {
    out += '"';
    out += key;
    out += "\":";
    AppendSjisString(out, *value);
    out += ',';
  }
  const std::string* const parts[2][3] = {
      {&area.prefecture_kana, &area.city_kana, &area.town_kana},
      {&area.prefecture_romaji, &area.city_romaji, &area.town_romaji}};
  for (int part = 0; part < 2; ++part) {
    out += part == 0 ? "\"kana\":{\"prefecture\":" : "\"romaji\":{\"prefecture\":";
    AppendSjisString(out, *parts[part][0]);
    out += ",\"city\":";
    AppendSjisString(out, *parts[part][1]);
    out += ",\"town\":";
    AppendSjisString(out, *parts[part][2]);
    out += "},";
  }
  out += "\"romanized_address\":";
  AppendString(out, area.romanized_address);
  out += ",\"record\":";
  out += std::to_string(area.record);
  out += '}';
  return out;
}

// The area's keys are written in one place, AreaJsonLine; the object is
// read back from that text.
nlohmann::ordered_json AreaJson(const address::PostalArea& area) {
  return nlohmann::ordered_json::parse(AreaJsonLine(area));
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

namespace {

void AddColumns(const nlohmann::ordered_json& object, const std::string& prefix,
                std::vector<std::string>& columns) {
  for (const auto& [key, value] : object.items()) {
    if (value.is_object()) {
      AddColumns(value, prefix + key + "_", columns);
    } else {
      columns.push_back(prefix + key);
    }
  }
}

// The value at a column's name (KEY or KEY_SUBKEY); null when none.
const nlohmann::ordered_json* ValueAt(const nlohmann::ordered_json& object,
                                      std::string_view column) {
  if (auto it = object.find(column); it != object.end()) return &*it;
  for (const auto& [key, value] : object.items()) {
    if (value.is_object() && column.size() > key.size() + 1 && column.starts_with(key) &&
        column[key.size()] == '_') {
      if (const auto* inner = ValueAt(value, column.substr(key.size() + 1))) return inner;
    }
  }
  return nullptr;
}

std::string Cell(const nlohmann::ordered_json& value) {
  std::string text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (!text.empty()) text += " / ";
      text += Cell(item);
    }
    return text;
  } else if (!value.is_null()) {
    text = value.dump();
  }
  std::string cell;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      cell += "\\\\";
    } else if (c == '\t') {
      cell += "\\t";
    } else if (c == '\r') {
      cell += "\\r";
    } else if (c == '\n') {
      cell += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      cell += escaped;
    } else {
      cell += c;
    }
  }
  return cell;
}

}  // namespace

std::vector<std::string> TsvColumns(const nlohmann::ordered_json& object) {
  std::vector<std::string> columns;
  AddColumns(object, "", columns);
  return columns;
}

std::string TsvHeader(const std::vector<std::string>& columns) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) line += '\t';
    line += columns[i];
  }
  return line;
}

std::string TsvLine(const nlohmann::ordered_json& object, const std::vector<std::string>& columns) {
  std::string line;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) line += '\t';
    if (const nlohmann::ordered_json* value = ValueAt(object, columns[i])) line += Cell(*value);
  }
  return line;
}

}  // namespace novark::cli
