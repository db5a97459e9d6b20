// What the fuzz targets of the converter's readers share: a check that aborts
// with a note on stderr, a byte-by-byte reader of the fuzz input, a file in
// memory for the readers that take a descriptor, and lines of the postal-code
// list made from fuzz bytes in both of Japan Post's editions.
//
// ListLines makes lines of KEN_ALL.CSV's shape (15 fields, CR LF) whose
// readings (fields 4 to 6) are half-width katakana and ASCII, as the Shift-JIS
// list writes them, and whose other text fields are double-byte Shift-JIS
// characters; beside them the same lines as the UTF-8 edition writes them:
// UTF-8 throughout, readings in full-width katakana ("ﾎｯｶｲﾄﾞｳ" "ホッカイドウ",
// "(1-19ﾁｮｳﾒ)" "（１−１９チョウメ）"). A fuzz byte may ask for the forms the
// edition's reader also takes for a reading (hiragana, a base kana and a
// combining mark) instead.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "fuzz/fuzz_check.h"

namespace novark::fuzzing {

// Where two byte strings first differ, shown on stderr, for a broken check.
inline void ShowDifference(std::string_view got, std::string_view want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  std::size_t from = at < 16 ? 0 : at - 16;
  std::fprintf(stderr, "first difference at byte %zu of %zu / %zu\n  got: ", at, got.size(),
               want.size());
  for (std::size_t i = from; i < got.size() && i < at + 16; ++i) {
    std::fprintf(stderr, "%02X ", static_cast<unsigned char>(got[i]));
  }
  std::fprintf(stderr, "\n want: ");
  for (std::size_t i = from; i < want.size() && i < at + 16; ++i) {
    std::fprintf(stderr, "%02X ", static_cast<unsigned char>(want[i]));
  }
  std::fprintf(stderr, "\n");
}

// The fuzz input taken a byte at a time; 0 once it is used up.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ == size_; }
  std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::string_view Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// A file with no name on any disk holding `bytes`, open for reading at its
// start; -1 if the system will not make one.
inline int MemoryFile(std::string_view bytes) {
  int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
  if (fd < 0) return -1;
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(w);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// One character of a reading: its half-width Shift-JIS bytes, the full-width
// form the UTF-8 edition writes, and another form its reader also maps to the
// same bytes (empty when there is none). Written out apart from the programs'
// own table (common/kana.h) on purpose: the lines made from it check that
// table's readers rather than repeat them.
struct ReadingChar {
  const char* sjis;
  const char* utf8;
  const char* other;
};

// clang-format off
inline constexpr ReadingChar kReadingChars[] = {
    {"\xB1", "ア", "あ"}, {"\xB2", "イ", "い"}, {"\xB3", "ウ", "う"}, {"\xB4", "エ", "え"},
    {"\xB5", "オ", "お"}, {"\xB6", "カ", "か"}, {"\xB7", "キ", "き"}, {"\xB8", "ク", "く"},
    {"\xB9", "ケ", "け"}, {"\xBA", "コ", "こ"}, {"\xBB", "サ", "さ"}, {"\xBC", "シ", "し"},
    {"\xBD", "ス", "す"}, {"\xBE", "セ", "せ"}, {"\xBF", "ソ", "そ"}, {"\xC0", "タ", "た"},
    {"\xC1", "チ", "ち"}, {"\xC2", "ツ", "つ"}, {"\xC3", "テ", "て"}, {"\xC4", "ト", "と"},
    {"\xC5", "ナ", "な"}, {"\xC6", "ニ", "に"}, {"\xC7", "ヌ", "ぬ"}, {"\xC8", "ネ", "ね"},
    {"\xC9", "ノ", "の"}, {"\xCA", "ハ", "は"}, {"\xCB", "ヒ", "ひ"}, {"\xCC", "フ", "ふ"},
    {"\xCD", "ヘ", "へ"}, {"\xCE", "ホ", "ほ"}, {"\xCF", "マ", "ま"}, {"\xD0", "ミ", "み"},
    {"\xD1", "ム", "む"}, {"\xD2", "メ", "め"}, {"\xD3", "モ", "も"}, {"\xD4", "ヤ", "や"},
    {"\xD5", "ユ", "ゆ"}, {"\xD6", "ヨ", "よ"}, {"\xD7", "ラ", "ら"}, {"\xD8", "リ", "り"},
    {"\xD9", "ル", "る"}, {"\xDA", "レ", "れ"}, {"\xDB", "ロ", "ろ"}, {"\xDC", "ワ", "わ"},
    {"\xA6", "ヲ", "を"}, {"\xDD", "ン", "ん"}, {"\xA7", "ァ", "ぁ"}, {"\xA8", "ィ", "ぃ"},
    {"\xA9", "ゥ", "ぅ"}, {"\xAA", "ェ", "ぇ"}, {"\xAB", "ォ", "ぉ"}, {"\xAC", "ャ", "ゃ"},
    {"\xAD", "ュ", "ゅ"}, {"\xAE", "ョ", "ょ"}, {"\xAF", "ッ", "っ"}, {"\xB0", "ー", ""},
    {"\xDE", "゛", "\u3099"}, {"\xDF", "゜", "\u309A"}, {"\xA1", "。", ""}, {"\xA2", "「", ""},
    {"\xA3", "」", ""}, {"\xA4", "、", ""}, {"\xA5", "・", ""},
    {"\xB6\xDE", "ガ", "カ\u3099"}, {"\xB7\xDE", "ギ", "ぎ"}, {"\xB8\xDE", "グ", "ぐ"},
    {"\xB9\xDE", "ゲ", "げ"}, {"\xBA\xDE", "ゴ", "ご"}, {"\xBB\xDE", "ザ", "ざ"},
    {"\xBC\xDE", "ジ", "じ"}, {"\xBD\xDE", "ズ", "ず"}, {"\xBE\xDE", "ゼ", "ぜ"},
    {"\xBF\xDE", "ゾ", "ぞ"}, {"\xC0\xDE", "ダ", "だ"}, {"\xC1\xDE", "ヂ", "ぢ"},
    {"\xC2\xDE", "ヅ", "づ"}, {"\xC3\xDE", "デ", "で"}, {"\xC4\xDE", "ド", "ど"},
    {"\xCA\xDE", "バ", "ば"}, {"\xCB\xDE", "ビ", "び"}, {"\xCC\xDE", "ブ", "ぶ"},
    {"\xCD\xDE", "ベ", "べ"}, {"\xCE\xDE", "ボ", "ぼ"}, {"\xCA\xDF", "パ", "ぱ"},
    {"\xCB\xDF", "ピ", "ぴ"}, {"\xCC\xDF", "プ", "ぷ"}, {"\xCD\xDF", "ペ", "ぺ"},
    {"\xCE\xDF", "ポ", "ホ\u309A"}, {"\xB3\xDE", "ヴ", "ゔ"}, {"\xDC\xDE", "ヷ", ""},
    {"\xB2\xDE", "ヸ", ""}, {"\xB4\xDE", "ヹ", ""}, {"\xA6\xDE", "ヺ", ""},
    {"(", "（", ""}, {")", "）", ""}, {"-", "−", "－"}, {"~", "〜", "～"}, {" ", "\u3000", ""},
    {".", "．", ""}, {"0", "０", ""}, {"1", "１", ""}, {"9", "９", ""}, {"A", "Ａ", ""},
    {"z", "ｚ", ""}, {"<", "＜", ""}, {"/", "／", ""}, {"&", "＆", ""},
};
// clang-format on

struct ListLines {
  std::string sjis;  // as KEN_ALL.CSV holds them
  std::string utf8;  // as utf_ken_all.csv holds them
  // Whether the first line's readings hold a katakana character in UTF-8, by
  // which the edition is known.
  bool first_line_has_kana = false;
};

// The UTF-8 form of a double-byte Shift-JIS character, when the edition can
// hold it and its reader turns it back into these very bytes (of the pairs
// code page 932 gives one character, only the one it converts to); else
// empty. Remembered, since each conversion opens a converter.
inline std::string_view KanjiInUtf8(const char (&sjis)[2]) {
  static std::vector<std::string> forms(0x10000);
  static std::vector<bool> known(0x10000);
  const std::size_t code =
      static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]);
  if (!known[code]) {
    known[code] = true;
    bool lossless = true;
    std::string utf8 = sjis::ToUtf8(std::string_view(sjis, 2), &lossless);
    if (lossless && sjis::FromUtf8(utf8) == std::string_view(sjis, 2)) forms[code] = utf8;
  }
  return forms[code];
}

// Whether `utf8` begins with a katakana character or the long mark (U+30A1
// to U+30FC), the mark of the edition's readings.
inline bool IsUtf8Katakana(std::string_view utf8) {
  if (utf8.size() < 3 || utf8[0] != '\xE3') return false;
  auto b1 = static_cast<unsigned char>(utf8[1]);
  auto b2 = static_cast<unsigned char>(utf8[2]);
  return (b1 == 0x82 && b2 >= 0xA1) || (b1 == 0x83 && b2 <= 0xBC);
}

// Lines made from the rest of the input, one for every few bytes.
inline ListLines MakeListLines(FuzzBytes& in) {
  ListLines out;
  char number[32];
  for (int line = 0; !in.empty() && line < 64; ++line) {
    std::string s;
    std::string u;
    auto both = [&](std::string_view text) {
      s += text;
      u += text;
    };
    std::uint8_t code = in.Next();
    std::snprintf(number, sizeof number, "%05u", (code * 397u + 1101u) % 100000u);
    both(number);
    std::snprintf(number, sizeof number, ",\"%03u  \",\"%07u\"", code % 1000u,
                  (code * 7919u) % 10000000u);
    both(number);
    for (int field = 0; field < 3; ++field) {  // the readings
      both(",\"");
      std::uint8_t length = in.Next() % 24;
      for (std::uint8_t i = 0; i < length; ++i) {
        std::uint8_t pick = in.Next();
        const ReadingChar& c = kReadingChars[(pick & 0x7F) % std::size(kReadingChars)];
        std::string_view written = (pick & 0x80) && *c.other ? c.other : c.utf8;
        s += c.sjis;
        u += written;
        if (line == 0 && IsUtf8Katakana(written)) out.first_line_has_kana = true;
      }
      both("\"");
    }
    for (int field = 0; field < 3; ++field) {  // prefecture, city, town
      both(",\"");
      std::uint8_t length = in.Next() % 16;
      for (std::uint8_t i = 0; i < length; ++i) {
        std::uint8_t lead = in.Next();
        std::uint8_t trail = in.Next();
        char c[2] = {static_cast<char>(lead < 0x80 ? 0x81 + lead % 0x1F : 0xE0 + lead % 0x1D),
                     static_cast<char>(0x40 + trail % 0xBD)};
        if (c[1] == 0x7F) c[1] = 0x80;
        std::string_view utf8 = KanjiInUtf8(c);
        if (utf8.empty()) continue;
        s.append(c, 2);
        u += utf8;
      }
      both("\"");
    }
    std::uint8_t flags = in.Next();
    std::snprintf(number, sizeof number, ",%u,%u,%u,%u,%u,%u\r\n", flags & 1, flags >> 1 & 1,
                  flags >> 2 & 1, flags >> 3 & 1, (flags >> 4) % 3, (flags >> 6) % 7);
    both(number);
    out.sjis += s;
    out.utf8 += u;
  }
  return out;
}

}  // namespace novark::fuzzing
