#include "address/code_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "address/postal_lookup.h"
#include "format/record_format.h"
#include "format/record_line.h"
#include "viewer/core/record_cursor.h"

namespace novark::address {
namespace {

// Seven digits as a number; nullopt for anything else.
std::optional<std::uint32_t> CodeNumber(std::string_view digits) {
  if (digits.size() != 7) return std::nullopt;
  std::uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

}  // namespace

void CodeIndex::AddLine(std::string_view line, long record) {
  const std::optional<std::string> value = format::FieldValue(line, format::kPostalCode);
  const std::optional<std::uint32_t> code = value ? CodeNumber(*value) : std::nullopt;
  if (!code) return;
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (text_.size() + line.size() > kMost || record < 0 ||
      static_cast<unsigned long>(record) > kMost) {
    complete_ = false;
    return;
  }
  entries_.push_back({*code, static_cast<std::uint32_t>(text_.size()),
                      static_cast<std::uint32_t>(line.size()), static_cast<std::uint32_t>(record)});
  text_ += line;
}

void CodeIndex::Finish() {
  // By code, lines of one code in file order: a stable radix sort of the
  // codes (below 10,000,000, 24 bits) 12 bits a pass.
  LargeVector<Entry> scratch;
  scratch.reserve(entries_.capacity());  // as large, so in huge pages alike
  scratch.resize(entries_.size());
  std::vector<std::uint32_t> starts((1 << 12) + 1);
  for (int shift = 0; shift < 24; shift += 12) {
    std::fill(starts.begin(), starts.end(), 0);
    for (const Entry& e : entries_) ++starts[((e.code >> shift) & 0xFFF) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    for (const Entry& e : entries_) scratch[starts[(e.code >> shift) & 0xFFF]++] = e;
    entries_.swap(scratch);
  }
}

std::vector<NumberedLine> CodeIndex::LinesOfCode(std::string_view code) const {
  std::vector<NumberedLine> lines;
  const std::optional<std::uint32_t> number = CodeNumber(code);
  if (!number) return lines;
  auto [first, last] =
      std::equal_range(entries_.begin(), entries_.end(), Entry{*number, 0, 0, 0},
                       [](const Entry& a, const Entry& b) { return a.code < b.code; });
  for (auto it = first; it != last; ++it) {
    lines.push_back({std::string(std::string_view(text_).substr(it->offset, it->size)),
                     static_cast<long>(it->record)});
  }
  return lines;
}

CodeIndex BuildCodeIndex(viewer::RecordCursor& cursor) {
  CodeIndex index;
  struct stat st {};
  if (::stat(cursor.path().c_str(), &st) == 0 && st.st_size > 0) {
    index.Reserve(static_cast<std::size_t>(st.st_size));
  }
  ForEachRecordLine(cursor,
                    [&index](std::string_view line, long record) { index.AddLine(line, record); });
  index.Finish();
  return index;
}

}  // namespace novark::address
