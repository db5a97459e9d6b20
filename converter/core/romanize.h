// Kana romanization: the three readings of a KEN_ALL.CSV line (fields 4 to 6,
// half-width katakana) turned into upper-case romaji.
//
// RomanizeKana walks the reading window of a line byte by byte and appends the
// raw romaji tail to a RomajiTail: for a line with the fields of KEN_ALL.CSV
// that is  ","  prefecture romaji  ","  city romaji  ","  town romaji.
// TrimLeadingBlanks then removes leading blanks from the tail in place.
//
// The scheme is fixed and is not Hepburn: ｼ SI, ﾁ TI, ﾂ TU, ﾌ FU, ｼﾞ ZI,
// ｦ O, ﾝ N, small ｬｭｮ YA YU YO after the full syllable (ｷｮ KIYO), small ｯ TU,
// the long-vowel mark nothing; each kana's romaji is the kana table's
// (common/kana.h). Printable ASCII other than quote and comma passes
// unchanged. Every byte is judged by itself; nothing is decoded.
//
// Both work in fixed buffers and never write past them: a tail that would not
// fit is cut at the capacity and marked overflowed, and the caller decides.
#pragma once

#include <cstddef>
#include <string_view>

#include "format/record_format.h"

namespace novark::converter {

struct RomajiTail {
  char bytes[format::kRomajiTailCapacity] = {};  // NUL-terminated
  std::size_t length = 0;
  bool overflowed = false;

  void Clear() {
    bytes[0] = '\0';
    length = 0;
    overflowed = false;
  }
  void Append(std::string_view text);
  std::string_view view() const { return {bytes, length}; }
};

// Appends the raw romaji tail of `line` (NUL-terminated, its LF included) to
// `tail`, which the caller has emptied.
void RomanizeKana(const char* line, RomajiTail& tail);

// Removes the leading blanks (half-width spaces and full-width spaces, the
// byte pair 0x81 0x40) of the text in `tail`, after turning a double quote in
// its very first byte into a space. Inner and trailing blanks stay. The result
// holds at most kTrimBufferCapacity - 1 bytes: a longer one is cut there and
// the tail marked overflowed. Returns the new length.
std::size_t TrimLeadingBlanks(RomajiTail& tail);

}  // namespace novark::converter
