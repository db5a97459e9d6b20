#include "address/postal_lookup.h"

#include <deque>
#include <string>

#include "format/record_format.h"
#include "format/record_line.h"

namespace novark::address {
namespace {

// The line in the cursor's buffer, without its line end.
std::string CurrentLine(const viewer::RecordCursor& cursor) {
  std::string line = cursor.line_buffer();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// The postal code of a record line; nullopt for a line that is none.
std::optional<std::string> CodeOf(std::string_view line) {
  std::optional<AddressFields> fields = ParseAddressFields(line);
  if (!fields) return std::nullopt;
  return fields->postal_code;
}

// More lines of one code than this around a record, each way, are not
// read: no town is split over nearly so many.
constexpr int kMostLinesAround = 1000;

}  // namespace

std::optional<PostalArea> AreaAround(viewer::RecordCursor& cursor, std::int64_t record,
                                     std::int64_t start) {
  if (!cursor.MoveTo(record, start)) return std::nullopt;
  const std::string line = CurrentLine(cursor);
  const std::optional<std::string> code = CodeOf(line);
  if (!code) return std::nullopt;
  std::deque<NumberedLine> lines = {{line, static_cast<long>(record)}};
  bool whole = true;
  for (int back = 0; cursor.Previous(); ++back) {
    std::string before = CurrentLine(cursor);
    if (CodeOf(before) != code) break;
    if (back == kMostLinesAround) {
      whole = false;
      break;
    }
    lines.push_front({std::move(before), static_cast<long>(cursor.record())});
  }
  if (!cursor.MoveTo(record, start)) return std::nullopt;
  for (int ahead = 0; cursor.Next(); ++ahead) {
    std::string after = CurrentLine(cursor);
    if (CodeOf(after) != code) break;
    if (ahead == kMostLinesAround) {
      whole = false;
      break;
    }
    lines.push_back({std::move(after), static_cast<long>(cursor.record())});
  }
  cursor.MoveTo(record, start);
  if (!whole) return AreaOfLine(line, static_cast<long>(record));
  const std::vector<PostalArea> areas = GroupAreas({lines.begin(), lines.end()});
  const PostalArea* area = AreaContaining(areas, static_cast<long>(record));
  if (!area) return AreaOfLine(line, static_cast<long>(record));
  return *area;
}

std::optional<PostalArea> AreaAround(viewer::RecordCursor& cursor) {
  if (cursor.where() != viewer::RecordCursor::Where::kOnRecord) return std::nullopt;
  return AreaAround(cursor, cursor.record(), cursor.Tell() - cursor.current_line_length());
}

void ForEachRecordLine(viewer::RecordCursor& cursor,
                       const std::function<void(std::string_view line, long record)>& visit) {
  for (bool read = cursor.MoveTo(1, 0); read; read = cursor.Next()) {
    std::string_view line(cursor.line_buffer());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    visit(line, static_cast<long>(cursor.record()));
  }
  // Lines of a file rewritten in place while they were read may be part one
  // file, part another: a failure, never an index of them.
  cursor.FailIfChanged();
}

std::vector<NumberedLine> FindPostalCodeLines(viewer::RecordCursor& cursor, std::string_view code) {
  std::vector<NumberedLine> lines;
  // The cursor finds the lines whose code begins with `code`; the code must
  // also end there.
  const viewer::ReadingQuery query{format::kPostalCode, 0, code, {}};
  for (std::int64_t record = cursor.FindFirst(query); record > 0; record = cursor.FindNext(query)) {
    std::string line = CurrentLine(cursor);
    if (format::FieldValue(line, format::kPostalCode) == code) {
      lines.push_back({std::move(line), static_cast<long>(record)});
    }
  }
  return lines;
}

}  // namespace novark::address
