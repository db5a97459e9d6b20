// The UTF-8 edition read as the Shift-JIS list: readings in half-width form,
// other fields in Shift-JIS, however the bytes arrive.
#include "converter/core/utf8_edition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "common/sjis.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

// Hands out its bytes at most `chunk` at a time, then fails if told to.
class ChunkedSource final : public ByteSource {
 public:
  ChunkedSource(std::string bytes, std::size_t chunk, bool fail_at_end = false)
      : bytes_(std::move(bytes)), chunk_(chunk), fail_at_end_(fail_at_end) {}
  ReadStatus Read(char* buf, std::size_t n, std::size_t* got) override {
    *got = std::min({n, chunk_, bytes_.size() - pos_});
    if (*got == 0 && fail_at_end_) {
      return ReadStatus::IoError(Status::Failure(FileCall::kRead, "in", EIO));
    }
    std::memcpy(buf, bytes_.data() + pos_, *got);
    pos_ += *got;
    return {};
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  bool fail_at_end_;
  std::size_t pos_ = 0;
};

// The Shift-JIS bytes of `utf8`, read `read_size` bytes at a time from a
// source that gives `chunk` bytes at a time.
std::string Transcode(const std::string& utf8, std::size_t read_size = 1 << 16,
                      std::size_t chunk = 1 << 16) {
  auto source = Utf8EditionSource(std::make_unique<ChunkedSource>(utf8, chunk));
  std::string out;
  std::string buf(read_size, '\0');
  for (;;) {
    std::size_t got = 0;
    EXPECT_TRUE(source->Read(buf.data(), buf.size(), &got).ok());
    if (got == 0) break;
    out.append(buf.data(), got);
  }
  return out;
}

const std::string kGeta = "\x81\xAC";  // 〓

TEST(Utf8Edition, ReadingsTakeTheHalfWidthFormsOfTheShiftJisList) {
  struct Case {
    std::string reading;   // field 4, UTF-8
    std::string expected;  // Shift-JIS bytes
  };
  const Case cases[] = {
      {"ガパヴ", sjis::FromUtf8("ｶﾞﾊﾟｳﾞ")},
      {"ァゥォヮヰヱヵヶ", sjis::FromUtf8("ｧｩｫﾜｲｴｶｹ")},
      {"ヷヸヹヺ", sjis::FromUtf8("ﾜﾞｲﾞｴﾞｦﾞ")},
      {"ひらがな", sjis::FromUtf8("ﾋﾗｶﾞﾅ")},
      {"カ\u3099ハ\u309A", sjis::FromUtf8("ｶﾞﾊﾟ")},  // combining marks
      {"ー、。「」・゛゜", sjis::FromUtf8("ｰ､｡｢｣･ﾞﾟ")},
      {"（１−２）〜Ａｚ．＜＞", "(1-2)~Az.<>"},
      {"イ\u3000ロ", sjis::FromUtf8("ｲ ﾛ")},
      // ’ as typed input folds it: its double-byte form 0x81 0x66 put a stray
      // f into the record's romaji (ｱfｲ), the trail byte read as ASCII.
      {"ア’イ＃", sjis::FromUtf8("ｱ'ｲ#")},
      {"ｱｲｳ", sjis::FromUtf8("ｱｲｳ")},    // half-width already
      {"＂，", sjis::FromUtf8("＂，")},  // would change the fields: kept full-width
      {"漢", sjis::FromUtf8("漢")},      // no half-width form: Shift-JIS
      {"Ā😀", "??"},                      // no Shift-JIS form at all
      {"\xFF"
       "ア\xE3\x82",
       sjis::FromUtf8("?ｱ??")},  // invalid and cut-off UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Transcode("1,2,3,\"" + c.reading + "\",\"\",\"\",x\n"),
              "1,2,3,\"" + c.expected + "\",\"\",\"\",x\n")
        << c.reading;
  }
}

TEST(Utf8Edition, OnlyFieldsFourToSixOfEachLineAreReadings) {
  EXPECT_EQ(Transcode("ア,（１）,c,ア,イ,ウ,ア,（１）\nア,b\n"),
            sjis::FromUtf8("ア,（１）,c,ｱ,ｲ,ｳ,ア,（１）\nア,b\n"));
  // Outside the readings a character without a Shift-JIS form is 〓.
  EXPECT_EQ(Transcode("Ā,\xFF,c,d,e,f,😀\n"), kGeta + "," + kGeta + ",c,d,e,f," + kGeta + "\n");
  // A byte-order mark is dropped at the start only.
  EXPECT_EQ(Transcode("\xEF\xBB\xBF"
                      "a,\xEF\xBB\xBF\n"),
            "a," + kGeta + "\n");
  EXPECT_EQ(Transcode(""), "");
}

TEST(Utf8Edition, RealRecordsBecomeTheShiftJisListsLinesHoweverTheBytesArrive) {
  const std::string utf8 = testing::ReadFile(NOVARK_TEST_DATA "/utf_ken_all_sample.csv");
  const std::string sjis_list = testing::ReadFile(NOVARK_TEST_DATA "/ken_all_sample.csv");
  ASSERT_FALSE(utf8.empty());
  EXPECT_EQ(Transcode(utf8), sjis_list);
  EXPECT_EQ(Transcode(utf8, 1, 1), sjis_list);  // characters split across every read
  EXPECT_EQ(Transcode(utf8, 7, 3), sjis_list);
  EXPECT_EQ(Transcode(utf8, 2, 5), sjis_list);  // runs of kanji carried over read after read
}

TEST(Utf8Edition, ReadErrorComesAfterTheBytesReadBeforeIt) {
  auto source =
      Utf8EditionSource(std::make_unique<ChunkedSource>("1,2,3,ア\n", 100, /*fail_at_end=*/true));
  char buf[64];
  std::size_t got = 0;
  EXPECT_TRUE(source->Read(buf, sizeof buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), sjis::FromUtf8("1,2,3,ｱ\n"));
  const ReadStatus failed = source->Read(buf, sizeof buf, &got);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(failed.io().ToString(), "read in: Input/output error");
}

}  // namespace
}  // namespace novark::converter
