// Full-width input into the data file's half-width form, by table.
#include "viewer/core/full_width.h"

#include <string_view>

#include "common/katakana.h"
#include "common/sjis_bytes.h"

namespace novark::viewer {
namespace {

// The kana of both Shift-JIS rows are the first 86 of kHalfWidthKatakana, ァ
// (ぁ) first: hiragana use the first 83 (ぁ to ん); katakana add ヴ, ヵ and ヶ.
constexpr unsigned kHiraganaFirst = 0x829F;  // ぁ
constexpr unsigned kHiraganaLast = 0x82F1;   // ん
constexpr unsigned kKatakanaFirst = 0x8340;  // ァ
constexpr unsigned kKatakanaGap = 0x837F;    // no character: ミ 0x837E, ム 0x8380
constexpr unsigned kKatakanaLast = 0x8396;   // ヶ

// Other full-width characters and their half-width forms.
struct Single {
  unsigned code;
  char half;
};
constexpr Single kSingles[] = {
    {0x8141, '\xA4'},  // 、
    {0x8142, '\xA1'},  // 。
    {0x8144, '.'},     // ．
    {0x8145, '\xA5'},  // ・
    {0x814A, '\xDE'},  // ゛
    {0x814B, '\xDF'},  // ゜
    {0x814F, '^'},     // ＾
    {0x815B, '\xB0'},  // ー
    {0x8166, '\''},    // ’
    {0x8169, '('},     // （
    {0x816A, ')'},     // ）
    {0x8175, '\xA2'},  // 「
    {0x8176, '\xA3'},  // 」
    {0x817C, '-'},     // －
    {0x8183, '<'},     // ＜
    {0x8184, '>'},     // ＞
};

// The half-width form of the double-byte character `code`, or empty.
std::string_view HalfWidthOf(unsigned code, char& single) {
  if (code >= kHiraganaFirst && code <= kHiraganaLast)
    return HalfWidthKatakana(code - kHiraganaFirst);
  if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap) {
    return HalfWidthKatakana(code - kKatakanaFirst - (code > kKatakanaGap ? 1 : 0));
  }
  if (code >= 0x824F && code <= 0x8258)
    single = static_cast<char>('0' + (code - 0x824F));
  else if (code >= 0x8260 && code <= 0x8279)
    single = static_cast<char>('A' + (code - 0x8260));
  else if (code >= 0x8281 && code <= 0x829A)
    single = static_cast<char>('a' + (code - 0x8281));
  else {
    for (const Single& s : kSingles) {
      if (s.code == code) single = s.half;
    }
  }
  return single != '\0' ? std::string_view(&single, 1) : std::string_view();
}

}  // namespace

std::size_t ToHalfWidth(std::string_view sjis, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    if (!IsLeadByte(lead) || i + 1 == sjis.size()) {
      out[n++] = sjis[i++];
      continue;
    }
    const auto trail = static_cast<unsigned char>(sjis[i + 1]);
    char single = '\0';
    const std::string_view half = HalfWidthOf(lead << 8 | trail, single);
    if (half.empty()) {
      out[n++] = sjis[i];
      out[n++] = sjis[i + 1];
    } else {
      for (char c : half) out[n++] = c;
    }
    i += 2;
  }
  return n;
}

}  // namespace novark::viewer
