#include "viewer/core/line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace novark::viewer {
namespace {

// The same count, one byte at a time.
const char* AfterCommasOneByOne(const char* p, const char* end, int commas) {
  if (commas <= 0) return p;
  for (; p < end; ++p) {
    if (*p == ',' && --commas == 0) return p + 1;
  }
  return nullptr;
}

TEST(LineScan, AfterCommasAgreesWithAByteByByteCountAtEveryOffset) {
  // Commas at varied distances, so that they fall on every position of a
  // sixteen-byte group, runs of them included.
  std::string line;
  for (int i = 0; i < 40; ++i) line += std::string(static_cast<std::size_t>(i % 7), 'x') + ",";
  line += ",,\"tail\"\n";
  const char* end = line.data() + line.size();
  for (std::size_t start = 0; start < 20; ++start) {
    for (int commas = 0; commas <= 46; ++commas) {
      EXPECT_EQ(AfterCommas(line.data() + start, end, commas),
                AfterCommasOneByOne(line.data() + start, end, commas))
          << "from " << start << ", " << commas << " commas";
    }
  }
}

TEST(LineScan, ValueStopFindsTheFirstCommaQuoteLineFeedOrCarriageReturn) {
  for (char stop : {',', '"', '\n', '\r'}) {
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'x');
      text[at] = stop;
      text[(at + 7) % 40] = stop == ',' ? '"' : ',';  // a second stop, before or after
      const std::size_t expected = std::min(at, (at + 7) % 40);
      for (std::size_t start = 0; start <= expected; ++start) {
        EXPECT_EQ(ValueStop(text.data() + start, text.data() + text.size()) - text.data(),
                  static_cast<std::ptrdiff_t>(expected))
            << "stop " << int{stop} << " at " << at << " from " << start;
      }
    }
  }
  const std::string none(37, 'x');
  EXPECT_EQ(ValueStop(none.data(), none.data() + none.size()), none.data() + none.size());
}

}  // namespace
}  // namespace novark::viewer
