// The byte scans the searches run over nearly every byte of the file: the
// fields of a record line found by counting commas, the end of a field's
// value, line feeds counted, stray CR bytes, and a term found anywhere in a
// run of lines, ASCII letter case ignored.
//
// Where the processor offers SSE2 they look at sixteen bytes at a time; the
// result is exactly that of looking at each byte in turn, which is what they
// do elsewhere. Quotes count for nothing here: a comma inside a quoted value
// counts too.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace novark::viewer {

// The byte after the `commas`-th comma in [p, end), or nullptr when there are
// fewer. With commas 0 it is p itself.
inline const char* AfterCommas(const char* p, const char* end, int commas) {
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

// The first byte in [p, end) that ends a field's value or must be left out
// of it: a comma, a double quote, a line feed or a CR. end when there is none.
inline const char* ValueStop(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), _mm_cmpeq_epi8(bytes, carriage_return)));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (hits != 0) return p + std::countr_zero(hits);
  }
#endif
  for (; p < end; ++p) {
    if (*p == ',' || *p == '"' || *p == '\n' || *p == '\r') return p;
  }
  return end;
}

// The number of LF bytes among the n bytes at p.
std::size_t CountLineFeeds(const char* p, std::size_t n);

// True when [p, end) holds a CR byte that is not followed by an LF within
// it. The text-mode read drops such a byte from the middle of a line, so a
// byte search over the raw bytes could miss a term it splits.
bool HasStrayCarriageReturn(const char* p, const char* end);

// Finds a term among raw bytes, ASCII letter case ignored: where a value
// that begins with the term can stand, so a search need look closely only
// at the lines it finds it in. It looks first for the byte of the term that
// is rarest in a record file and the byte beside it, sixteen places at a
// time.
class TermFinder {
 public:
  // An empty term is found nowhere: there is nothing to look for.
  explicit TermFinder(std::string_view term);
  bool empty() const { return term_.empty(); }
  // The first byte of the first occurrence in [p, end), or nullptr.
  const char* Find(const char* p, const char* end) const;

 private:
  std::string_view term_;
  std::size_t anchor_ = 0;  // index of the byte looked for first
  std::size_t pair_ = 0;    // index of the byte beside it, looked for with it
};

}  // namespace novark::viewer
