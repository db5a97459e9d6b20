// Kanji numerals, the readings of numbers before 丁目, and the units after a
// number.
#include "address/town_numbers.h"

#include <utility>

#include "common/sjis.h"
#include "common/sjis_bytes.h"

namespace novark::address {
namespace {

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

}  // namespace

int NumeralDigit(std::string_view c) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(c[i]); };
  if (c.size() != 2) return -1;
  if (b(0) == 0x82 && b(1) >= 0x4F && b(1) <= 0x58) return b(1) - 0x4F;  // ０-９
  // The numeral kanji by their two bytes, compared as one number.
  static const std::vector<std::pair<unsigned, int>> numerals = [] {
    std::vector<std::pair<unsigned, int>> out;
    const std::pair<const char*, int> utf8[] = {
        {"〇", 0}, {"一", 1}, {"壱", 1}, {"二", 2}, {"三", 3},  {"四", 4},   {"五", 5},
        {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}, {"十", 10}, {"百", 100}, {"千", 1000}};
    for (const auto& [kanji, value] : utf8) out.emplace_back(DoubleByteCode(Sj(kanji)), value);
    return out;
  }();
  const unsigned wanted = DoubleByteCode(c);
  for (const auto& [kanji, value] : numerals) {
    if (kanji == wanted) return value;
  }
  return -1;
}

long NumeralValue(const std::vector<std::string_view>& characters) {
  long total = 0;
  long current = 0;
  for (std::string_view c : characters) {
    const int d = NumeralDigit(c);
    if (d >= 10) {
      total += (current == 0 ? 1 : current) * d;
      current = 0;
    } else {
      current = current * 10 + d;
    }
  }
  return total + current;
}

std::vector<std::string> NumberReadings(long value) {
  static const std::vector<std::vector<std::string>> ones = [] {
    const std::vector<std::vector<const char*>> utf8 = {
        {},     {"ｲﾁ", "ｲｯ"}, {"ﾆ"},        {"ｻﾝ"},       {"ﾖﾝ", "ﾖ", "ｼ"},
        {"ｺﾞ"}, {"ﾛｸ", "ﾛｯ"}, {"ﾅﾅ", "ｼﾁ"}, {"ﾊﾁ", "ﾊｯ"}, {"ｷｭｳ", "ｸ"}};
    std::vector<std::vector<std::string>> out;
    for (const auto& readings : utf8) {
      out.emplace_back();
      for (const char* r : readings) out.back().push_back(Sj(r));
    }
    return out;
  }();
  static const std::vector<std::string> tens = {Sj("ｼﾞｭｳ"), Sj("ｼﾞｭｯ"), Sj("ｼﾞｯ")};
  std::vector<std::string> out;
  if (value < 1 || value > 99) return out;
  const long t = value / 10;
  const long u = value % 10;
  std::vector<std::string> heads = {""};
  if (t > 0) {
    heads.clear();
    for (const std::string& ten : tens) {
      if (u != 0 && ten != tens[0]) continue;  // ｼﾞｭｯ and ｼﾞｯ only at the end
      if (t == 1) {
        heads.push_back(ten);
      } else {
        for (const std::string& d : ones[static_cast<std::size_t>(t)]) heads.push_back(d + ten);
      }
    }
  }
  for (const std::string& head : heads) {
    if (u == 0) {
      out.push_back(head);
    } else {
      for (const std::string& d : ones[static_cast<std::size_t>(u)]) out.push_back(head + d);
    }
  }
  return out;
}

const std::vector<NumberUnit>& NumberUnits() {
  static const std::vector<NumberUnit> units = [] {
    // clang-format off
    const struct { const char* kanji; const char* kana; const char* romaji; } utf8[] = {
        {"の通り", "ﾉﾄｵﾘ", "no-tori"}, {"丁目", "ﾁｮｳﾒ", "chome"}, {"町目", "ﾁｮｳﾒ", "chome"},
        {"地割", "ﾁﾜﾘ", "chiwari"},    {"基線", "ｷｾﾝ", "kisen"},  {"号地", "ｺﾞｳﾁ", "gochi"},
        {"番町", "ﾊﾞﾝﾁｮｳ", "bancho"},  {"番丁", "ﾊﾞﾝﾁｮｳ", "bancho"}, {"番地", "ﾊﾞﾝﾁ", "banchi"},
        {"町内", "ﾁｮｳﾅｲ", "chonai"},   {"の町", "ﾉﾏﾁ", "no-machi"}, {"の町", "ﾉﾁｮｳ", "no-cho"},
        {"之町", "ﾉﾏﾁ", "no-machi"},   {"之町", "ﾉﾁｮｳ", "no-cho"}, {"ノ切", "ﾉｷﾘ", "no-kiri"},
        {"条", "ｼﾞｮｳ", "jo"},          {"線", "ｾﾝ", "sen"},        {"号", "ｺﾞｳ", "go"},
        {"番", "ﾊﾞﾝ", "ban"},          {"区", "ｸ", "ku"},          {"軒", "ｹﾝ", "ken"},
        {"町", "ﾏﾁ", "machi"},         {"町", "ﾁｮｳ", "cho"}};
    // clang-format on
    std::vector<NumberUnit> out;
    for (const auto& u : utf8) out.push_back({Sj(u.kanji), Sj(u.kana), u.romaji});
    return out;
  }();
  return units;
}

}  // namespace novark::address
