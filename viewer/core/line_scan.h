// Finding fields in a record line by counting commas, fast.
//
// The searches locate one or two fields in every line of the file, so this
// scan runs over nearly all of its bytes. It counts commas eight bytes at a
// time; the result is exactly that of looking at each byte in turn. Quotes
// count for nothing here: a comma inside a quoted value counts too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace novark::viewer {

// The byte after the `commas`-th comma in [p, end), or nullptr when there are
// fewer. With commas 0 it is p itself.
inline const char* AfterCommas(const char* p, const char* end, int commas) {
  if (commas <= 0) return p;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      std::uint64_t y = word ^ (kOnes * ',');
      // The high bit of each byte that was a comma, and nothing else.
      std::uint64_t hits = ~(((y & kLow7) + kLow7) | y | kLow7);
      // One bit per comma, at the top of its byte: the multiply adds them up
      // in the top byte (a popcount, without needing the instruction).
      int found = static_cast<int>(((hits >> 7) * kOnes) >> 56);
      if (found < commas) {
        commas -= found;
        p += 8;
        continue;
      }
      for (int i = 1; i < commas; ++i) hits &= hits - 1;
      return p + std::countr_zero(hits) / 8 + 1;
    }
  }
  for (; p < end; ++p) {
    if (*p == ',' && --commas == 0) return p + 1;
  }
  return nullptr;
}

}  // namespace novark::viewer
