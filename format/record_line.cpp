#include "format/record_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "format/record_format.h"

namespace novark::format {
namespace {

// The byte after the `commas`-th comma in [p, end), or nullptr when there are
// fewer. With commas 0 it is p itself. The searches run this over nearly
// every line of the file: where the processor offers SSE2 it looks at sixteen
// bytes at a time, with the result of looking at each in turn.
const char* AfterCommas(const char* p, const char* end, int commas) {
  if (commas <= 0) return p;
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)));
    for (; hits != 0; hits &= hits - 1) {
      if (--commas == 0) return p + std::countr_zero(hits) + 1;
    }
  }
#endif
  for (; p < end; ++p) {
    if (*p == ',' && --commas == 0) return p + 1;
  }
  return nullptr;
}

// The first byte in [p, end) that ends a value or is left out of it: a comma,
// a double quote or a CR. end when there is none.
const char* ValueStop(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote)),
                     _mm_cmpeq_epi8(bytes, carriage_return));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (hits != 0) return p + std::countr_zero(hits);
  }
#endif
  for (; p < end; ++p) {
    if (*p == ',' || *p == '"' || *p == '\r') return p;
  }
  return end;
}

// Calls `take(bytes, n)` for each run of the value that starts at `from`, CR
// bytes left out, until `take` returns false or the value ends.
template <typename Take>
void ForEachValueRun(const char* from, const char* end, Take take) {
  while (from < end && *from == '\r') ++from;
  if (from < end && *from == '"') ++from;
  for (;;) {
    const char* stop = ValueStop(from, end);
    if (!take(from, static_cast<std::size_t>(stop - from))) return;
    if (stop == end || *stop != '\r') return;
    from = stop + 1;
  }
}

}  // namespace

FieldReader::FieldReader(std::string_view line) : begin_(line.data()), at_(line.data()) {
  const void* line_feed = std::memchr(line.data(), '\n', line.size());
  end_ = line_feed ? static_cast<const char*>(line_feed) : line.data() + line.size();
}

bool FieldReader::Seek(int field) {
  if (at_ > end_) return false;
  const char* p = AfterCommas(at_, end_, field - field_);
  field_ = field;
  if (!p) {
    at_ = end_ + 1;
    return false;
  }
  at_ = p;
  return true;
}

std::string_view FieldReader::Text() const {
  if (at_ > end_) return {};
  const void* comma = std::memchr(at_, ',', static_cast<std::size_t>(end_ - at_));
  const char* stop = comma ? static_cast<const char*>(comma) : end_;
  return {at_, static_cast<std::size_t>(stop - at_)};
}

const char* FieldReader::ValueStart() const {
  if (at_ > end_) return end_;
  const char* p = at_;
  while (p < end_ && *p == '\r') ++p;
  if (p < end_ && *p == '"') ++p;
  return p;
}

std::size_t FieldReader::CopyValue(char* out, std::size_t capacity) const {
  std::size_t n = 0;
  if (at_ <= end_) {
    ForEachValueRun(at_, end_, [&](const char* bytes, std::size_t length) {
      const std::size_t take = std::min(length, capacity - 1 - n);
      std::memcpy(out + n, bytes, take);
      n += take;
      return take == length;
    });
  }
  out[n] = '\0';
  return n;
}

std::string FieldReader::Value() const {
  std::string value;
  ValueInto(value);
  return value;
}

void FieldReader::ValueInto(std::string& out) const {
  out.clear();
  if (at_ <= end_) {
    ForEachValueRun(at_, end_, [&](const char* bytes, std::size_t length) {
      out.append(bytes, length);
      return true;
    });
  }
}

std::optional<std::string> FieldValue(std::string_view line, int field) {
  FieldReader reader(line);
  if (!reader.Seek(field)) return std::nullopt;
  return reader.Value();
}

std::string_view BackLinkText(std::string_view line) {
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t comma = line.rfind(',');
  return comma == std::string_view::npos ? line : line.substr(comma + 1);
}

std::int64_t BackLinkBytes(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::int64_t value = 0;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '\r'); ++i) {
    if (text[i] == '\r') continue;  // a text-mode read drops it
    const int digit = text[i] - '0';
    value = value > (kMaxBackLinkValue - digit) / 10 ? kMaxBackLinkValue : value * 10 + digit;
  }
  return (negative ? -value : value) + kLineEndLength;
}

std::optional<std::int64_t> PreviousLineStart(std::int64_t line_start,
                                              std::int64_t previous_bytes) {
  if (previous_bytes <= 0 || previous_bytes > line_start) return std::nullopt;
  return line_start - previous_bytes;
}

}  // namespace novark::format
