#include "common/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace novark::sjis {
namespace {

TEST(Sjis, RoundTripsKanjiHalfWidthKanaAndTheFullWidthMinus) {
  struct Case {
    const char* utf8;
    const char* sjis;
  };
  const Case cases[] = {
      {"東京都", "\x93\x8C\x8B\x9E\x93\x73"},
      {"ｼﾝｼﾞｭｸ", "\xBC\xDD\xBC\xDE\xAD\xB8"},
      {"エラ－", "\x83\x47\x83\x89\x81\x7C"},
      {"　", "\x81\x40"},
      {"表", "\x95\x5C"},  // trail byte 0x5C, the backslash
      {"ABC 123", "ABC 123"},
  };
  for (const Case& c : cases) {
    bool lossless = false;
    EXPECT_EQ(FromUtf8(c.utf8, &lossless), c.sjis) << c.utf8;
    EXPECT_TRUE(lossless);
    EXPECT_EQ(ToUtf8(c.sjis, &lossless), c.utf8) << c.utf8;
    EXPECT_TRUE(lossless);
  }
}

TEST(Sjis, UnmappableCharactersBecomeAByteThatMatchesNothing) {
  bool lossless = true;
  EXPECT_EQ(FromUtf8("A\xF0\x9F\x98\x80"
                     "B",
                     &lossless),
            "A\xFF"
            "B");  // an emoji
  EXPECT_FALSE(lossless);
  EXPECT_EQ(FromUtf8("\xE2\x82", &lossless), "\xFF");  // cut-off sequence
  EXPECT_FALSE(lossless);
}

TEST(Sjis, InvalidShiftJisBytesBecomeReplacementCharacters) {
  bool lossless = true;
  EXPECT_EQ(ToUtf8("A\xFF"
                   "B",
                   &lossless),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(ToUtf8("\x93", &lossless), "\xEF\xBF\xBD");  // lead byte alone at the end
  EXPECT_FALSE(lossless);
}

// ToUtf8 keeps what iconv(3) made of each character: every byte and every
// pair of bytes, valid or not, between other text, converts as iconv
// converts it there (U+FFFD for a byte it refuses, the rest going on).
TEST(Sjis, EveryByteAndPairConvertsAsIconvConvertsIt) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  auto by_iconv = [&](std::string in) {
    std::string out(in.size() * 4 + 16, '\0');
    char* src = in.data();
    size_t src_left = in.size();
    char* dst = out.data();
    size_t dst_left = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (src_left > 0 && iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
      ++src;  // EILSEQ or EINVAL: the byte is replaced
      --src_left;
      for (char c : std::string("\xEF\xBF\xBD")) *dst++ = c, --dst_left;
    }
    out.resize(out.size() - dst_left);
    return out;
  };
  for (unsigned first = 0; first < 0x100; ++first) {
    for (unsigned second = 0x00; second < 0x100; second += first >= 0x80 ? 1 : 0x11) {
      const std::string text =
          std::string("a") + static_cast<char>(first) + static_cast<char>(second) + "\xB1z";
      ASSERT_EQ(ToUtf8(text), by_iconv(text)) << std::hex << first << " " << second;
    }
    ASSERT_EQ(ToUtf8(std::string(1, static_cast<char>(first))),
              by_iconv(std::string(1, static_cast<char>(first))))
        << std::hex << first;
  }
  iconv_close(cd);
}

// The conversions keep their iconv descriptors between calls, one set for
// each thread: a call that stopped on a cut-off character leaves nothing
// behind for the next, and threads converting at once do not mix.
TEST(Sjis, EachCallStartsAfreshInEveryThread) {
  bool lossless = true;
  EXPECT_EQ(ToUtf8("\x93\x8C\x93", &lossless), "東\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8("\x8B\x9E", &lossless), "京");
  EXPECT_TRUE(lossless);
  EXPECT_EQ(FromUtf8("A\xE6\x9D", &lossless), "A\xFF");
  EXPECT_EQ(FromUtf8("\xE4\xBA\xAC", &lossless), "\x8B\x9E");
  EXPECT_TRUE(lossless);

  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&wrong] {
      for (int i = 0; i < 200; ++i) {
        if (FromUtf8("東京都") != "\x93\x8C\x8B\x9E\x93\x73" ||
            ToUtf8("\x93\x8C\x8B\x9E\x93\x73") != "東京都") {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(Sjis, TypedVowelsWithMacronsOrCircumflexesBecomeTheVowelAndACaret) {
  struct Case {
    const char* utf8;
    const char* sjis;
  };
  const Case cases[] = {
      {"Tōkyō", "To^kyo^"},
      {"ŌSAKA", "O^SAKA"},
      {"āēīū", "a^e^i^u^"},
      {"ĀĒĪŪ", "A^E^I^U^"},
      {"tôkyô", "to^kyo^"},
      {"âêîû ÂÊÎÔÛ", "a^e^i^u^ A^E^I^O^U^"},
      {"to\xCC\x84kyo\xCC\x82", "to^kyo^"},  // combining macron, circumflex
      {"しぶや ō", "\x82\xB5\x82\xD4\x82\xE2 o^"},
  };
  for (const Case& c : cases) {
    bool lossless = false;
    EXPECT_EQ(FromTypedUtf8(c.utf8, &lossless), c.sjis) << c.utf8;
    EXPECT_TRUE(lossless) << c.utf8;
  }
  // Other characters Shift-JIS lacks are replaced as FromUtf8 replaces them.
  bool lossless = true;
  EXPECT_EQ(FromTypedUtf8("é\xF0\x9F\x98\x80", &lossless), "\xFF\xFF");
  EXPECT_FALSE(lossless);
}

}  // namespace
}  // namespace novark::sjis
