#include "address/postal_lookup.h"

#include <string>

#include "format/record_format.h"
#include "format/record_line.h"

namespace novark::address {

std::vector<NumberedLine> FindPostalCodeLines(viewer::RecordCursor& cursor, std::string_view code) {
  std::vector<NumberedLine> lines;
  // The cursor finds the lines whose code begins with `code`; the code must
  // also end there.
  const viewer::ReadingQuery query{format::kPostalCode, 0, code, {}};
  for (std::int64_t record = cursor.FindFirst(query); record > 0; record = cursor.FindNext(query)) {
    std::string line = cursor.line_buffer();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (format::FieldValue(line, format::kPostalCode) == code) {
      lines.push_back({line, static_cast<long>(record)});
    }
  }
  return lines;
}

}  // namespace novark::address
