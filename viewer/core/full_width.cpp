// Full-width input into the data file's half-width form, by table.
#include "viewer/core/full_width.h"

#include <array>
#include <string_view>

#include "viewer/core/sjis_bytes.h"

namespace novark::viewer {
namespace {

// The 86 kana in the order both Shift-JIS rows share, ァ (ぁ) first, each in
// half-width katakana. Hiragana use the first 83 (ぁ to ん); katakana add
// ヴ, ヵ and ヶ.
constexpr std::array<std::string_view, 86> kKana = {
    "\xA7",     "\xB1",     "\xA8",     "\xB2",     "\xA9",     "\xB3",      // ァアィイゥウ
    "\xAA",     "\xB4",     "\xAB",     "\xB5",                              // ェエォオ
    "\xB6",     "\xB6\xDE", "\xB7",     "\xB7\xDE", "\xB8",     "\xB8\xDE",  // カガキギクグ
    "\xB9",     "\xB9\xDE", "\xBA",     "\xBA\xDE",                          // ケゲコゴ
    "\xBB",     "\xBB\xDE", "\xBC",     "\xBC\xDE", "\xBD",     "\xBD\xDE",  // サザシジスズ
    "\xBE",     "\xBE\xDE", "\xBF",     "\xBF\xDE",                          // セゼソゾ
    "\xC0",     "\xC0\xDE", "\xC1",     "\xC1\xDE", "\xAF",     "\xC2",      // タダチヂッツ
    "\xC2\xDE", "\xC3",     "\xC3\xDE", "\xC4",     "\xC4\xDE",              // ヅテデトド
    "\xC5",     "\xC6",     "\xC7",     "\xC8",     "\xC9",                  // ナニヌネノ
    "\xCA",     "\xCA\xDE", "\xCA\xDF", "\xCB",     "\xCB\xDE", "\xCB\xDF",  // ハバパヒビピ
    "\xCC",     "\xCC\xDE", "\xCC\xDF", "\xCD",     "\xCD\xDE", "\xCD\xDF",  // フブプヘベペ
    "\xCE",     "\xCE\xDE", "\xCE\xDF",                                      // ホボポ
    "\xCF",     "\xD0",     "\xD1",     "\xD2",     "\xD3",                  // マミムメモ
    "\xAC",     "\xD4",     "\xAD",     "\xD5",     "\xAE",     "\xD6",      // ャヤュユョヨ
    "\xD7",     "\xD8",     "\xD9",     "\xDA",     "\xDB",                  // ラリルレロ
    "\xDC",     "\xDC",     "\xB2",     "\xB4",     "\xA6",     "\xDD",      // ヮワヰヱヲン
    "\xB3\xDE", "\xB6",     "\xB9",                                          // ヴヵヶ
};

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
  if (code >= kHiraganaFirst && code <= kHiraganaLast) return kKana[code - kHiraganaFirst];
  if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap) {
    return kKana[code - kKatakanaFirst - (code > kKatakanaGap ? 1 : 0)];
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
