#include "viewer/core/prefecture_reading.h"

#include <array>
#include <string>

#include "common/full_width.h"
#include "common/sjis.h"
#include "viewer/core/buffer_sizes.h"
#include "viewer/core/hepburn_reading.h"
#include "viewer/core/prefecture_table.h"

namespace novark::viewer {
namespace {

struct Reading {
  std::string_view kana;    // half-width katakana, UTF-8 here
  std::string_view romaji;  // the record file's scheme
};

// In PrefectureTable's order, as the list writes them.
// clang-format off
constexpr std::array<Reading, kPrefectureCount> kReadings = {{
    {"ﾎｯｶｲﾄﾞｳ", "HOTUKAIDOU"}, {"ｱｵﾓﾘｹﾝ", "AOMORIKEN"},     {"ｲﾜﾃｹﾝ", "IWATEKEN"},
    {"ｱｷﾀｹﾝ", "AKITAKEN"},     {"ﾐﾔｷﾞｹﾝ", "MIYAGIKEN"},     {"ﾔﾏｶﾞﾀｹﾝ", "YAMAGATAKEN"},
    {"ﾌｸｼﾏｹﾝ", "FUKUSIMAKEN"}, {"ｲﾊﾞﾗｷｹﾝ", "IBARAKIKEN"},   {"ﾄﾁｷﾞｹﾝ", "TOTIGIKEN"},
    {"ｸﾞﾝﾏｹﾝ", "GUNMAKEN"},    {"ｻｲﾀﾏｹﾝ", "SAITAMAKEN"},    {"ﾁﾊﾞｹﾝ", "TIBAKEN"},
    {"ﾄｳｷｮｳﾄ", "TOUKIYOUTO"},  {"ｶﾅｶﾞﾜｹﾝ", "KANAGAWAKEN"}, {"ﾆｲｶﾞﾀｹﾝ", "NIIGATAKEN"},
    {"ﾄﾔﾏｹﾝ", "TOYAMAKEN"},    {"ｲｼｶﾜｹﾝ", "ISIKAWAKEN"},    {"ﾌｸｲｹﾝ", "FUKUIKEN"},
    {"ﾅｶﾞﾉｹﾝ", "NAGANOKEN"},   {"ﾔﾏﾅｼｹﾝ", "YAMANASIKEN"},   {"ｷﾞﾌｹﾝ", "GIFUKEN"},
    {"ｼｽﾞｵｶｹﾝ", "SIZUOKAKEN"}, {"ｱｲﾁｹﾝ", "AITIKEN"},        {"ﾐｴｹﾝ", "MIEKEN"},
    {"ｼｶﾞｹﾝ", "SIGAKEN"},      {"ｷｮｳﾄﾌ", "KIYOUTOFU"},      {"ﾅﾗｹﾝ", "NARAKEN"},
    {"ｵｵｻｶﾌ", "OOSAKAFU"},     {"ﾋｮｳｺﾞｹﾝ", "HIYOUGOKEN"},   {"ﾜｶﾔﾏｹﾝ", "WAKAYAMAKEN"},
    {"ﾄｯﾄﾘｹﾝ", "TOTUTORIKEN"}, {"ｼﾏﾈｹﾝ", "SIMANEKEN"},      {"ｵｶﾔﾏｹﾝ", "OKAYAMAKEN"},
    {"ﾋﾛｼﾏｹﾝ", "HIROSIMAKEN"}, {"ﾔﾏｸﾞﾁｹﾝ", "YAMAGUTIKEN"},  {"ﾄｸｼﾏｹﾝ", "TOKUSIMAKEN"},
    {"ｶｶﾞﾜｹﾝ", "KAGAWAKEN"},   {"ｴﾋﾒｹﾝ", "EHIMEKEN"},       {"ｺｳﾁｹﾝ", "KOUTIKEN"},
    {"ﾌｸｵｶｹﾝ", "FUKUOKAKEN"},  {"ｻｶﾞｹﾝ", "SAGAKEN"},        {"ﾅｶﾞｻｷｹﾝ", "NAGASAKIKEN"},
    {"ｸﾏﾓﾄｹﾝ", "KUMAMOTOKEN"}, {"ｵｵｲﾀｹﾝ", "OOITAKEN"},      {"ﾐﾔｻﾞｷｹﾝ", "MIYAZAKIKEN"},
    {"ｶｺﾞｼﾏｹﾝ", "KAGOSIMAKEN"}, {"ｵｷﾅﾜｹﾝ", "OKINAWAKEN"},
}};
// clang-format on

bool IsHalfWidthKana(unsigned char byte) {
  return byte >= 0xA6 && byte <= 0xDF;
}

}  // namespace

int PrefectureOfReading(std::string_view typed) {
  if (typed.empty() || typed.size() >= kTermSize) return -1;
  static const std::array<std::string, kPrefectureCount> kana = [] {
    std::array<std::string, kPrefectureCount> converted;
    for (int i = 0; i < kPrefectureCount; ++i) converted[i] = sjis::FromUtf8(kReadings[i].kana);
    return converted;
  }();

  // Kana of any width, as the list writes its readings.
  char half[kTermSize];
  const std::string_view half_width(half, ToHalfWidth(typed, half));
  bool all_kana = !half_width.empty();
  for (char c : half_width) all_kana = all_kana && IsHalfWidthKana(static_cast<unsigned char>(c));
  if (all_kana) {
    for (int i = 0; i < kPrefectureCount; ++i) {
      if (kana[i].starts_with(half_width)) return i;
    }
    return -1;
  }

  const HepburnReading romaji(typed);
  if (!romaji.ReadsAsRomaji()) return -1;
  for (int i = 0; i < kPrefectureCount; ++i) {
    if (romaji.IsPrefixOf(std::string(kReadings[i].romaji).c_str())) return i;
  }
  return -1;
}

}  // namespace novark::viewer
