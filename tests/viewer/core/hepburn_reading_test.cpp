// HepburnReading: typed romaji against the file's romaji values.
#include "viewer/core/hepburn_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"
#include "tests/support/record_files.h"

namespace novark::viewer {
namespace {

using testing::Sj;

struct Case {
  const char* typed;  // UTF-8
  const char* value;  // a field value as the file holds it
  bool matches;
};

template <std::size_t N>
void Check(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    EXPECT_EQ(HepburnReading(Sj(c.typed)).IsPrefixOf(Sj(c.value).c_str()), c.matches)
        << c.typed << " / " << c.value;
  }
}

TEST(HepburnReading, ReadsHepburnSpellingsAsTheFileWritesThem) {
  const Case cases[] = {
      {"shinjuku", "SINZIYUKUKU", true},
      {"ShInJuKu", "SINZIYUKU", true},
      {"shibuya", "SIBUYAKU", true},
      {"chiyoda", "TIYODAKU", true},
      {"tsukuba", "TUKUBASI", true},
      {"tsa", "TUA", true},             // ﾂｧ
      {"fa", "FUA", true},              // ﾌｧ
      {"hukuoka", "FUKUOKAKEN", true},  // Kunrei HU
      {"sinzyuku", "SINZIYUKU", true},  // Kunrei ZYU
      {"shimbashi", "SINBASI", true},
      {"gumma", "GUNMAKEN", true},
      {"sapporo", "SATUPOROSI", true},
      {"hokkaido", "HOTUKAIDOU", true},
      {"hokkaido", "HOKKAIDOU", false},  // a doubled consonant is always ｯ
      {"isshiki", "ITUSIKI", true},
      {"matcha", "MATUTIYA", true},
      {"kyoto", "KIYOUTOFU", true},
      {"ryugasaki", "RIYUUGASAKI", true},
      {"jiyugaoka", "ZIYUUGAOKA", true},
      {"jyo", "ZIYOU", true},       // IME spelling
      {"chijiwa", "TIDIWA", true},  // ぢ
      {"imazu", "IMADU", true},     // づ
      {"imazu", "IMAZU", true},
      {"ｓｈｉｎｊｕｋｕ", "SINZIYUKU", true},  // full-width letters
      {"shinjuku", "sinziyuku", true},          // the value's case does not matter either
  };
  Check(cases);
}

TEST(HepburnReading, TakesLongVowelsShortOrLongOnEitherSide) {
  const Case cases[] = {
      {"tokyo", "TOUKIYOUTO", true},    // typed short, written long
      {"toukyou", "TOUKIYOUTO", true},  // typed as written
      {"tokyo", "TOKIYO", true},        // written short too
      {"osaka", "OOSAKAFU", true},
      {"oosaka", "OOSAKAFU", true},
      {"yuki", "YUUKISI", true},
      {"tokyo", "TOUUKIYOU", false},  // one extra vowel, not two
      {"yuki", "YUOKI", false},       // after a U only a U
      {"ni", "NIIGATA", true},
      {"nigata", "NIIGATA", false},  // I and E are not stretched unless marked
      {"keo", "KEIOU", false},
      {"ni^gata", "NIIGATA", true},  // a long mark lets the value hold one more
      {"ke^o", "KEIOU", true},
      {"sentaー", "SENTA", true},  // and does not ask for it: the file drops ｰ
      {"sentaー", "SENTAA", true},
      {"ohno", "OONO", true},  // OH before a consonant is a long O
      {"ohta", "OUTA", true},
      {"setagayakuu", "SETAGAYAKU", false},  // a typed vowel must stand in the value
  };
  Check(cases);
}

TEST(HepburnReading, KeepsNAsItIsBeforeVowelsAndY) {
  const Case cases[] = {
      {"annaka", "ANNAKASI", true},  // NN is no doubled consonant
      {"shinosaka", "SINOOSAKA", true},
      {"shin'osaka", "SINOOSAKA", true},
      {"kanazawa", "KANAZAWASI", true},
      {"kanda", "KANDA", true},
      {"kanya", "KANYA", true},   // ﾝﾔ
      {"kanya", "KANIYA", true},  // ﾆｬ
      {"kyo", "KYO", false},      // after other consonants the I is required
      {"shin'yokohama", "SINYOKOHAMA", true},
  };
  Check(cases);
}

TEST(HepburnReading, IsAPrefixTestThatEndsMidSyllable) {
  const Case cases[] = {
      {"", "ANYTHING", true},
      {"sh", "SIBUYA", true},
      {"sh", "SIYARI", true},
      {"ch", "TIBA", true},
      {"c", "TIBA", true},
      {"j", "ZIYOUETU", true},
      {"ky", "KIYOUTO", true},
      {"sapp", "SATUPORO", true},
      {"shinjukux", "SINZIYUKU", false},  // longer than the value
      {"higashi-osaka", "HIGASIOOSAKASI", true},
      {"(1jo-3", "(1ZIYOU-3ZIYOU)", true},  // a hyphen after a letter also matches itself
      {"新宿", "SINZIYUKU", false},
      {"ア", "A", false},  // the trail byte 0x41 of ア is no letter A
  };
  Check(cases);
}

TEST(HepburnReading, TellsWhetherItDiffersFromTheTypedTerm) {
  struct Differs {
    const char* typed;
    bool differs;
  };
  const Differs cases[] = {
      {"SETAGAYA", false}, {"setagaya", false}, {"kanda", false},   {"123", false},
      {"tokyo", true},     {"shibuya", true},   {"ｓｅｔａ", true}, {"kanya", true},
      {"shin'ya", true},   {"tu", true},  // after a U the value may hold one more
  };
  for (const Differs& c : cases) {
    EXPECT_EQ(HepburnReading(Sj(c.typed)).DiffersFromTyped(), c.differs) << c.typed;
  }
}

TEST(HepburnReading, ReadsAsRomajiOnlyWhatSpellsSyllables) {
  struct Reads {
    const char* typed;
    bool romaji;
  };
  const Reads cases[] = {
      // Hepburn, the file's own scheme, and the rules of both.
      {"shinjuku", true},
      {"SINZIYUKU", true},
      {"hotukaidou", true},
      {"Tōkyō", true},
      {"sapporo", true},
      {"shimbashi", true},
      {"matcha", true},
      {"shin'osaka", true},
      {"ohno", true},
      {"konnichiwa", true},
      {"higashi-osaka", true},
      {"(1jo-3", true},
      {"ｓｈｉｂｕｙａ", true},
      // Cut short in the last syllable, as a prefix search allows.
      {"sh", true},
      {"shinj", true},
      {"ky", true},
      {"c", true},
      {"sapp", true},
      {"n", true},
      // Not romaji: nothing a person means by it.
      {"zzz", false},
      {"jjj", false},
      {"kka", false},
      {"shh", false},
      {"qq", false},
      {"x", false},
      {"xyz", false},
      {"tokyox", false},
      {"'a", false},
      {"しぶや", false},
      {"", false},
  };
  for (const Reads& c : cases) {
    EXPECT_EQ(HepburnReading(sjis::FromTypedUtf8(c.typed)).ReadsAsRomaji(), c.romaji) << c.typed;
  }
}

TEST(HepburnReading, MatchesNothingAFieldCopyCannotHold) {
  const std::string full(kFieldCopySize - 1, 'O');
  EXPECT_TRUE(HepburnReading(std::string(kFieldCopySize - 1, 'o')).IsPrefixOf(full.c_str()));
  EXPECT_FALSE(HepburnReading(std::string(kFieldCopySize, 'o')).IsPrefixOf(full.c_str()));
  EXPECT_FALSE(HepburnReading(std::string(kTermSize - 1, 'o')).IsPrefixOf(full.c_str()));
  // The value is looked at up to what a field copy holds.
  const std::string longer(kFieldCopySize + 10, 'A');
  EXPECT_TRUE(HepburnReading(std::string(kFieldCopySize - 1, 'a')).IsPrefixOf(longer.c_str()));
  EXPECT_FALSE(HepburnReading(std::string(kFieldCopySize, 'a')).IsPrefixOf(longer.c_str()));
}

}  // namespace
}  // namespace novark::viewer
