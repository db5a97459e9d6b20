// Full-width characters into the list's half-width form, by table.
#include "common/full_width.h"

#include <algorithm>

#include "common/kana.h"
#include "common/sjis_bytes.h"

namespace novark {
namespace {

// The full-width characters besides kana, digits and letters, by their
// Shift-JIS code, and their half-width forms. U+2212 and U+301C have the
// Shift-JIS form of － and ～ (code page 932 writes them so).
struct Single {
  unsigned code;
  char half;
};
// clang-format off
constexpr Single kSingles[] = {
    {0x8140, ' '},     // ideographic space
    {0x8141, '\xA4'},  // 、
    {0x8142, '\xA1'},  // 。
    {0x8144, '.'},     // ．
    {0x8145, '\xA5'},  // ・
    {0x8146, ':'},     // ：
    {0x8147, ';'},     // ；
    {0x8148, '?'},     // ？
    {0x8149, '!'},     // ！
    {0x814A, '\xDE'},  // ゛
    {0x814B, '\xDF'},  // ゜
    {0x814D, '`'},     // ｀
    {0x814F, '^'},     // ＾
    {0x8151, '_'},     // ＿
    {0x815B, '\xB0'},  // ー
    {0x815E, '/'},     // ／
    {0x815F, '\\'},    // ＼
    {0x8160, '~'},     // ～ 〜
    {0x8162, '|'},     // ｜
    {0x8166, '\''},    // ’
    {0x8169, '('},     // （
    {0x816A, ')'},     // ）
    {0x816D, '['},     // ［
    {0x816E, ']'},     // ］
    {0x816F, '{'},     // ｛
    {0x8170, '}'},     // ｝
    {0x8175, '\xA2'},  // 「
    {0x8176, '\xA3'},  // 」
    {0x817B, '+'},     // ＋
    {0x817C, '-'},     // － −
    {0x8181, '='},     // ＝
    {0x8183, '<'},     // ＜
    {0x8184, '>'},     // ＞
    {0x8190, '$'},     // ＄
    {0x8193, '%'},     // ％
    {0x8194, '#'},     // ＃
    {0x8195, '&'},     // ＆
    {0x8196, '*'},     // ＊
    {0x8197, '@'},     // ＠
    {0xFA56, '\''},    // ＇
};
// clang-format on

std::size_t Kana(char32_t katakana, char (&out)[2]) {
  const kana::Kana* row = kana::OfKatakana(katakana);
  if (!row) return 0;
  std::copy(row->half_width.begin(), row->half_width.end(), out);
  return row->half_width.size();
}

}  // namespace

std::size_t HalfWidthOfShiftJis(unsigned code, char (&out)[2]) {
  if (const char32_t katakana = kana::KatakanaOfShiftJis(code)) return Kana(katakana, out);
  char half = '\0';
  if (code >= 0x824F && code <= 0x8258) {
    half = static_cast<char>('0' + (code - 0x824F));
  } else if (code >= 0x8260 && code <= 0x8279) {
    half = static_cast<char>('A' + (code - 0x8260));
  } else if (code >= 0x8281 && code <= 0x829A) {
    half = static_cast<char>('a' + (code - 0x8281));
  } else {
    for (const Single& s : kSingles) {
      if (s.code == code) half = s.half;
    }
  }
  if (half == '\0') return 0;
  out[0] = half;
  return 1;
}

std::size_t HalfWidthOfCodePoint(char32_t cp, unsigned shift_jis, char (&out)[2]) {
  if (const char32_t katakana = kana::KatakanaOfCodePoint(cp)) return Kana(katakana, out);
  if (cp == 0x3099 || cp == 0x309A) {  // combining voiced and semi-voiced marks
    out[0] = static_cast<char>(cp == 0x3099 ? kana::kVoicedMark : kana::kSemiVoicedMark);
    return 1;
  }
  return shift_jis > 0xFF ? HalfWidthOfShiftJis(shift_jis, out) : 0;
}

std::size_t ToHalfWidth(std::string_view sjis, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    if (!IsLeadByte(lead) || i + 1 == sjis.size()) {
      out[n++] = sjis[i++];
      continue;
    }
    const auto trail = static_cast<unsigned char>(sjis[i + 1]);
    char half[2];
    const std::size_t length = HalfWidthOfShiftJis(lead << 8 | trail, half);
    if (length == 0) {
      out[n++] = sjis[i];
      out[n++] = sjis[i + 1];
    } else {
      for (std::size_t k = 0; k < length; ++k) out[n++] = half[k];
    }
    i += 2;
  }
  return n;
}

}  // namespace novark
