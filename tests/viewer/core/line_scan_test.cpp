// The byte scans look at 32, 16 and 1 bytes at a time by turns; whatever
// the length and wherever the bytes start, they must give what a look at
// each byte in turn gives.
#include "viewer/core/line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "common/sjis_bytes.h"

namespace novark::viewer {
namespace {

bool NaiveStrayCarriageReturn(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return true;
  }
  return false;
}

std::size_t NaiveFind(std::string_view bytes, std::string_view term) {
  for (std::size_t i = 0; i + term.size() <= bytes.size(); ++i) {
    if (EqualIgnoringCase(bytes.substr(i, term.size()), term)) return i;
  }
  return std::string_view::npos;
}

TEST(LineScan, EveryLengthAndStartGivesWhatAByteByByteLookGives) {
  // Record-like bytes: CRLF line ends, now and then a CR alone, digits and
  // letters of both cases, so terms are found, half found and missed.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789907ABab,\"\r\n";
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += alphabet[random() % alphabet.size()];
    if (random() % 23 == 0) text += "\r\n";
  }
  const std::string_view terms[] = {"9071", "ab", "B", "\"0", "zz"};
  for (std::size_t start = 0; start < 40; ++start) {
    for (std::size_t length = 0; start + length <= 200; ++length) {
      const std::string_view bytes(text.data() + start, length);
      const char* p = bytes.data();
      const char* end = p + length;
      SCOPED_TRACE("start " + std::to_string(start) + ", length " + std::to_string(length));
      const auto feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
      ASSERT_EQ(CountLineFeeds(p, length), feeds);
      ASSERT_EQ(HasStrayCarriageReturn(p, end), NaiveStrayCarriageReturn(bytes));
      const BlockFacts facts = LookOverBlock(p, end, end);
      ASSERT_EQ(facts.line_feeds, feeds);
      ASSERT_EQ(facts.stray_carriage_return, NaiveStrayCarriageReturn(bytes));
      if (length > 0) {  // LF counted one byte short of where the look for CR ends
        const BlockFacts short_feeds = LookOverBlock(p, end - 1, end);
        ASSERT_EQ(short_feeds.line_feeds, feeds - (bytes.back() == '\n' ? 1 : 0));
        ASSERT_EQ(short_feeds.stray_carriage_return, NaiveStrayCarriageReturn(bytes));
      }
      for (std::string_view term : terms) {
        const char* found = TermFinder(term).Find(p, end);
        const std::size_t expected = NaiveFind(bytes, term);
        ASSERT_EQ(found ? static_cast<std::size_t>(found - p) : std::string_view::npos, expected)
            << term;
      }
    }
  }
}

}  // namespace
}  // namespace novark::viewer
