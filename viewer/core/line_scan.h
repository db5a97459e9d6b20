// Finding fields in a record line by counting commas, and the end of a
// field's value, fast.
//
// The searches locate one or two fields in every line of the file, so this
// scan runs over nearly all of its bytes. Where the processor offers SSE2 it
// looks at sixteen bytes at a time; the result is exactly that of looking at
// each byte in turn, which is what it does elsewhere. Quotes count for nothing
// here: a comma inside a quoted value counts too.
#pragma once

#include <bit>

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

}  // namespace novark::viewer
