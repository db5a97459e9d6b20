#include "cli/postal_lookup.h"

#include <string>

namespace novark::cli {
namespace {

// True when field 3 of the record line is "code" in quotes.
bool HasPostalCode(std::string_view line, std::string_view code) {
  std::size_t at = 0;
  for (int comma = 0; comma < 2; ++comma) {
    at = line.find(',', at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  const std::string_view field = line.substr(at);
  return field.size() >= code.size() + 2 && field[0] == '"' &&
         field.substr(1, code.size()) == code && field[code.size() + 1] == '"' &&
         (field.size() == code.size() + 2 || field[code.size() + 2] == ',');
}

}  // namespace

std::vector<viewer::NumberedLine> FindPostalCodeLines(std::istream& in, std::string_view code) {
  std::vector<viewer::NumberedLine> lines;
  std::string line;
  long record = 0;
  while (std::getline(in, line)) {
    const std::size_t end_mark = line.find('\x1A');
    if (end_mark != std::string::npos) line.resize(end_mark);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() && end_mark != std::string::npos) break;
    ++record;
    if (HasPostalCode(line, code)) lines.push_back({line, record});
    if (end_mark != std::string::npos) break;
  }
  return lines;
}

}  // namespace novark::cli
