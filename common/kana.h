// The one kana table of the programs: every katakana, plain, voiced,
// semi-voiced and small, in every form the programs meet it in.
//
// A row is one katakana of Unicode's katakana block, ァ U+30A1 to ヺ U+30FA,
// in that order: its half-width Shift-JIS form, as the list writes readings
// (the base kana and, for a voiced or semi-voiced one, its mark 0xDE ﾞ or 0xDF
// ﾟ), its romaji in the record file's own scheme (converter/core/romanize.h:
// upper case, ｼ SI, ﾁ TI, ﾂ TU, ｼﾞ ZI, ﾁﾞ DI, ﾂﾞ DU, ｦ O, small ｯ TU, ｳﾞ
// nothing) and in passport Hepburn (address/hepburn.h: lower case, shi, chi,
// tsu, ji, ji, zu, o, vu; small ｯ nothing, since it doubles what follows).
// Shift-JIS's katakana row (ァ 0x8340 to ヶ 0x8396, 0x837F left out) and its
// hiragana row (ぁ 0x829F to ん 0x82F1) hold the first 86 and 83 of them in
// the same order, and hiragana stand 0x60 below their katakana in Unicode.
//
// The half-width set lacks ヮ ヰ ヱ ヵ ヶ ヷ ヸ ヹ ヺ: they are written in the
// nearest form (ヮ ﾜ, ヰ ｲ, ヵ ｶ, ヷ ﾜﾞ …) and have no romaji of their own; the
// lookups by half-width form never give them. The long-vowel mark ｰ and the
// lone marks are no kana here: each scheme says what it makes of them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace novark::kana {

struct Kana {
  std::string_view half_width;  // one byte, or the base and its mark
  std::string_view romaji;      // the record file's scheme; empty for ｳﾞ
  std::string_view hepburn;     // passport Hepburn; empty for small ｯ
  bool nearest = false;         // written in the nearest half-width form
};

inline constexpr char32_t kFirstKatakana = 0x30A1;      // ァ
inline constexpr char32_t kLastKatakana = 0x30FA;       // ヺ
inline constexpr unsigned char kVoicedMark = 0xDE;      // ﾞ
inline constexpr unsigned char kSemiVoicedMark = 0xDF;  // ﾟ

// clang-format off
inline constexpr Kana kKatakana[] = {
    {"\xA7", "A", "a"},          {"\xB1", "A", "a"},           // ァ ア
    {"\xA8", "I", "i"},          {"\xB2", "I", "i"},           // ィ イ
    {"\xA9", "U", "u"},          {"\xB3", "U", "u"},           // ゥ ウ
    {"\xAA", "E", "e"},          {"\xB4", "E", "e"},           // ェ エ
    {"\xAB", "O", "o"},          {"\xB5", "O", "o"},           // ォ オ
    {"\xB6", "KA", "ka"},        {"\xB6\xDE", "GA", "ga"},     // カ ガ
    {"\xB7", "KI", "ki"},        {"\xB7\xDE", "GI", "gi"},     // キ ギ
    {"\xB8", "KU", "ku"},        {"\xB8\xDE", "GU", "gu"},     // ク グ
    {"\xB9", "KE", "ke"},        {"\xB9\xDE", "GE", "ge"},     // ケ ゲ
    {"\xBA", "KO", "ko"},        {"\xBA\xDE", "GO", "go"},     // コ ゴ
    {"\xBB", "SA", "sa"},        {"\xBB\xDE", "ZA", "za"},     // サ ザ
    {"\xBC", "SI", "shi"},       {"\xBC\xDE", "ZI", "ji"},     // シ ジ
    {"\xBD", "SU", "su"},        {"\xBD\xDE", "ZU", "zu"},     // ス ズ
    {"\xBE", "SE", "se"},        {"\xBE\xDE", "ZE", "ze"},     // セ ゼ
    {"\xBF", "SO", "so"},        {"\xBF\xDE", "ZO", "zo"},     // ソ ゾ
    {"\xC0", "TA", "ta"},        {"\xC0\xDE", "DA", "da"},     // タ ダ
    {"\xC1", "TI", "chi"},       {"\xC1\xDE", "DI", "ji"},     // チ ヂ
    {"\xAF", "TU", ""},                                        // ッ
    {"\xC2", "TU", "tsu"},       {"\xC2\xDE", "DU", "zu"},     // ツ ヅ
    {"\xC3", "TE", "te"},        {"\xC3\xDE", "DE", "de"},     // テ デ
    {"\xC4", "TO", "to"},        {"\xC4\xDE", "DO", "do"},     // ト ド
    {"\xC5", "NA", "na"},        {"\xC6", "NI", "ni"},         // ナ ニ
    {"\xC7", "NU", "nu"},        {"\xC8", "NE", "ne"},         // ヌ ネ
    {"\xC9", "NO", "no"},                                      // ノ
    {"\xCA", "HA", "ha"},        {"\xCA\xDE", "BA", "ba"},     // ハ バ
    {"\xCA\xDF", "PA", "pa"},                                  // パ
    {"\xCB", "HI", "hi"},        {"\xCB\xDE", "BI", "bi"},     // ヒ ビ
    {"\xCB\xDF", "PI", "pi"},                                  // ピ
    {"\xCC", "FU", "fu"},        {"\xCC\xDE", "BU", "bu"},     // フ ブ
    {"\xCC\xDF", "PU", "pu"},                                  // プ
    {"\xCD", "HE", "he"},        {"\xCD\xDE", "BE", "be"},     // ヘ ベ
    {"\xCD\xDF", "PE", "pe"},                                  // ペ
    {"\xCE", "HO", "ho"},        {"\xCE\xDE", "BO", "bo"},     // ホ ボ
    {"\xCE\xDF", "PO", "po"},                                  // ポ
    {"\xCF", "MA", "ma"},        {"\xD0", "MI", "mi"},         // マ ミ
    {"\xD1", "MU", "mu"},        {"\xD2", "ME", "me"},         // ム メ
    {"\xD3", "MO", "mo"},                                      // モ
    {"\xAC", "YA", "ya"},        {"\xD4", "YA", "ya"},         // ャ ヤ
    {"\xAD", "YU", "yu"},        {"\xD5", "YU", "yu"},         // ュ ユ
    {"\xAE", "YO", "yo"},        {"\xD6", "YO", "yo"},         // ョ ヨ
    {"\xD7", "RA", "ra"},        {"\xD8", "RI", "ri"},         // ラ リ
    {"\xD9", "RU", "ru"},        {"\xDA", "RE", "re"},         // ル レ
    {"\xDB", "RO", "ro"},                                      // ロ
    {"\xDC", "", "", true},      {"\xDC", "WA", "wa"},         // ヮ ワ
    {"\xB2", "", "", true},      {"\xB4", "", "", true},       // ヰ ヱ
    {"\xA6", "O", "o"},          {"\xDD", "N", "n"},           // ヲ ン
    {"\xB3\xDE", "", "vu"},                                    // ヴ
    {"\xB6", "", "", true},      {"\xB9", "", "", true},       // ヵ ヶ
    {"\xDC\xDE", "", "", true},  {"\xB2\xDE", "", "", true},   // ヷ ヸ
    {"\xB4\xDE", "", "", true},  {"\xA6\xDE", "", "", true},   // ヹ ヺ
};
// clang-format on
static_assert(std::size(kKatakana) == kLastKatakana - kFirstKatakana + 1);

// The row of a katakana; null outside ァ to ヺ.
constexpr const Kana* OfKatakana(char32_t katakana) {
  if (katakana < kFirstKatakana || katakana > kLastKatakana) return nullptr;
  return &kKatakana[katakana - kFirstKatakana];
}

namespace internal {

// Row index + 1 of each half-width form, by its base byte and its mark
// (0 none, 1 ﾞ, 2 ﾟ); 0 where no kana has that form.
struct HalfWidthIndex {
  std::array<std::array<unsigned char, 256>, 3> rows{};
};

constexpr HalfWidthIndex MakeHalfWidthIndex() {
  HalfWidthIndex index;
  for (std::size_t i = 0; i < std::size(kKatakana); ++i) {
    const Kana& kana = kKatakana[i];
    if (kana.nearest) continue;
    const auto base = static_cast<unsigned char>(kana.half_width[0]);
    std::size_t mark = 0;
    if (kana.half_width.size() == 2) {
      mark = static_cast<unsigned char>(kana.half_width[1]) == kVoicedMark ? 1 : 2;
    }
    index.rows[mark][base] = static_cast<unsigned char>(i + 1);
  }
  return index;
}

inline constexpr HalfWidthIndex kHalfWidthIndex = MakeHalfWidthIndex();

}  // namespace internal

// The kana whose half-width form is `base`, followed by `mark` (ﾞ or ﾟ; any
// other value for none); null when no kana has that form (ｰ, a lone mark, ﾅﾞ).
constexpr const Kana* OfHalfWidth(unsigned char base, unsigned char mark = 0) {
  const std::size_t column = mark == kVoicedMark ? 1 : mark == kSemiVoicedMark ? 2 : 0;
  const unsigned char row = internal::kHalfWidthIndex.rows[column][base];
  return row == 0 ? nullptr : &kKatakana[row - 1];
}

// The katakana of a Shift-JIS double-byte code (lead << 8 | trail) of the
// katakana or the hiragana row; 0 for any other code.
constexpr char32_t KatakanaOfShiftJis(unsigned code) {
  constexpr unsigned kHiraganaFirst = 0x829F;  // ぁ
  constexpr unsigned kHiraganaLast = 0x82F1;   // ん
  constexpr unsigned kKatakanaFirst = 0x8340;  // ァ
  constexpr unsigned kKatakanaGap = 0x837F;    // no character: ミ 0x837E, ム 0x8380
  constexpr unsigned kKatakanaLast = 0x8396;   // ヶ
  if (code >= kHiraganaFirst && code <= kHiraganaLast)
    return kFirstKatakana + (code - kHiraganaFirst);
  if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap) {
    return kFirstKatakana + (code - kKatakanaFirst) - (code > kKatakanaGap ? 1 : 0);
  }
  return 0;
}

// The katakana of a hiragana or katakana code point (ぁ U+3041 to ゖ U+3096
// as the katakana 0x60 above them); 0 for any other.
constexpr char32_t KatakanaOfCodePoint(char32_t cp) {
  constexpr char32_t kHiraganaFirst = 0x3041;  // ぁ
  constexpr char32_t kHiraganaLast = 0x3096;   // ゖ
  if (cp >= kHiraganaFirst && cp <= kHiraganaLast) return cp + (kFirstKatakana - kHiraganaFirst);
  return cp >= kFirstKatakana && cp <= kLastKatakana ? cp : 0;
}

}  // namespace novark::kana
