#include "address/postal_lookup.h"

#include <string>

#include "format/record_format.h"

namespace novark::address {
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

std::vector<NumberedLine> FindPostalCodeLines(viewer::RecordCursor& cursor, std::string_view code) {
  std::vector<NumberedLine> lines;
  // The cursor finds the lines whose code begins with `code`; the code must
  // also end there.
  const viewer::ReadingQuery query{format::kPostalCode, 0, code, {}};
  for (std::int64_t record = cursor.FindFirst(query); record > 0; record = cursor.FindNext(query)) {
    std::string line = cursor.line_buffer();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (HasPostalCode(line, code)) lines.push_back({line, static_cast<long>(record)});
  }
  return lines;
}

}  // namespace novark::address
