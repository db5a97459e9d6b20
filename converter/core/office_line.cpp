#include "converter/core/office_line.h"

#include "format/office_format.h"

namespace novark::converter {
namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a field: the text between its quotes, or the field as it is.
std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    return field.substr(1, field.size() - 2);
  }
  return field;
}

void AppendQuoted(std::string& line, std::string_view value) {
  line += ",\"";
  line += value;
  line += '"';
}

}  // namespace

bool ReadOfficeFields(std::string_view line, OfficeFields* fields) {
  const std::vector<std::string_view> f = format::SplitQuotedFields(line);
  if (f.size() != 13 || f[0].size() != 5 || !AllDigits(f[0])) return false;
  const std::string_view code = Unquoted(f[7]);
  if (code.size() != 7 || !AllDigits(code) || f[7].size() != 9) return false;
  const std::string_view kind = Unquoted(f[10]);
  if (kind != "0" && kind != "1") return false;
  // Quotes in a value would end a field of the record line early.
  for (int i : {1, 2, 3, 4, 5, 6, 9}) {
    if (Unquoted(f[i]).find('"') != std::string_view::npos) return false;
  }
  *fields = {f[0],           Unquoted(f[1]), Unquoted(f[2]), Unquoted(f[3]), Unquoted(f[4]),
             Unquoted(f[5]), Unquoted(f[6]), code,           Unquoted(f[9]), kind};
  return true;
}

std::string MakeOfficeLine(const OfficeFields& fields, const OfficeRomaji& romaji) {
  std::string line(fields.area_code);
  AppendQuoted(line, fields.postal_code);
  AppendQuoted(line, fields.name_kana);
  AppendQuoted(line, fields.name);
  AppendQuoted(line, fields.prefecture);
  AppendQuoted(line, fields.city);
  AppendQuoted(line, fields.town);
  AppendQuoted(line, fields.street);
  AppendQuoted(line, fields.post_office);
  line += ',';
  line += fields.kind;
  const bool found = !romaji.address.empty();
  AppendQuoted(line, found ? std::string_view(romaji.town) : std::string_view());
  AppendQuoted(line, found ? std::string_view(romaji.address) : std::string_view());
  line += found ? ",1" : ",0";
  return line;
}

}  // namespace novark::converter
