// The kanji mode's prefecture found by its reading, typed every way an input
// method or a keyboard gives it.
#include "viewer/core/prefecture_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/record_files.h"

namespace novark::viewer {
namespace {

using testing::Sj;

TEST(PrefectureOfReading, FindsThePrefectureWhoseReadingBeginsWithTheText) {
  struct Case {
    const char* typed;
    int prefecture;  // -1: none
  };
  const Case cases[] = {
      {"とうきょう", 12},
      {"トウキョウト", 12},
      {"ﾄｳｷｮｳ", 12},
      {"tokyo", 12},
      {"Tokyo", 12},
      {"toukyou", 12},
      {"TOUKIYOUTO", 12},
      {"tok", 12},
      {"とうき", 12},
      {"ｔｏｋｙｏ", 12},
      {"kyoto", 25},
      {"きょうとふ", 25},
      {"osaka", 27},
      {"おおさか", 27},
      {"hokkaido", 0},
      {"ほっかいどう", 0},
      {"okinawa", 46},
      {"kagoshima", 45},
      {"gunma", 9},
      {"chiba", 11},
      {"と", 8},
      {"to", 8},
      {"fukushima", 6},
      {"fukuoka", 39},
      {"ぐんまけん", 9},
      {"shizuoka", 21},
      // No prefecture reads so; kanji are no reading.
      {"xyz", -1},
      {"とうきょうふ", -1},
      {"東京", -1},
      {"", -1},
      {"kyouto", 25},
      {"zzz", -1},
      {"1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PrefectureOfReading(Sj(c.typed)), c.prefecture) << c.typed;
}

}  // namespace
}  // namespace novark::viewer
