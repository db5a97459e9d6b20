// The converter's handlers without a window: what start-up, Enter and Execute
// do to the files and to the window.
#include "converter/core/converter_session.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "tests/support/temp_dir.h"

namespace novark::converter {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class FakeWindow final : public ConverterWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.push_back(sjis::ToUtf8(text)); }
  void SetStatusText(std::string_view text) override { status = sjis::ToUtf8(text); }
  void SetExecuteEnabled(bool enabled) override { execute_enabled = enabled; }
  std::string InputNameText() override { return edit_text; }
  void ShowState(ConverterState) override {}  // converter_window_test.cpp

  std::vector<std::string> messages;
  std::string status;
  bool execute_enabled = true;
  std::string edit_text = "KEN_ALL.CSV";
};

class ConverterSession : public ::testing::Test {
 protected:
  TempDir dir;
  FakeWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
};

const std::string kEndMark = "\x1A\x1A\x1A\x1A";
// One line of the list, in Shift-JIS: what Enter takes for a list.
std::string Fixture(const std::string& name) {
  return std::string(NOVARK_TEST_DATA) + "/" + name;
}

// What a fresh session writes for `input`, and what it shows.
struct Session {
  std::vector<std::string> messages;
  std::string output;
  std::string status_after_enter;
};

Session StartEnterExecute(const std::string& input) {
  TempDir dir;
  FakeWindow window;
  Converter converter{dir.file("NOVARK2.CSV")};
  converter.FormCreate(window);
  window.edit_text = input;
  converter.Edit1KeyDown(window, kEnterKey);
  const std::string status = window.status;
  converter.Button1Click(window);
  return {window.messages, ReadFile(dir.file("NOVARK2.CSV")), status};
}

// The list's first line, as the list writes it (Shift-JIS, CR LF).
std::string ListLine() {
  const std::string list = ReadFile(Fixture("ken_all_head.csv"));
  return list.substr(0, list.find('\n') + 1);
}

const std::string kEarlierRecordFile = "an earlier record file\r\n\x1A\x1A\x1A\x1A";

// The names in a folder other than those given: leftovers of a run.
std::vector<std::string> OtherFiles(const TempDir& dir, const std::vector<std::string>& known) {
  std::vector<std::string> other;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) other.push_back(name);
  }
  return other;
}

// Whole lines of `lines`, repeated until they fill at least `bytes`.
std::string Repeated(const std::string& lines, std::size_t bytes) {
  std::string out;
  while (out.size() < bytes) out += lines;
  return out;
}

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A ZIP archive holding `data` stored (not compressed) under `name`, with the
// CRC-32 and size of `claimed`.
std::string StoredZip(const std::string& name, const std::string& claimed,
                      const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : claimed) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  auto header = [&](std::uint32_t signature, bool central) {
    std::string h;
    Put(h, signature, 4);
    if (central) Put(h, 20, 2);  // made by
    Put(h, 20, 2);               // needed
    Put(h, 0, 2);                // flags
    Put(h, 0, 2);                // stored
    Put(h, 0, 4);                // time and date
    Put(h, crc, 4);
    Put(h, static_cast<std::uint32_t>(data.size()), 4);
    Put(h, static_cast<std::uint32_t>(claimed.size()), 4);
    Put(h, static_cast<std::uint32_t>(name.size()), 2);
    Put(h, 0, 2);  // extra
    if (central) {
      Put(h, 0, 2);  // comment
      Put(h, 0, 2);  // disk
      Put(h, 0, 2);  // internal attributes
      Put(h, 0, 4);  // external attributes
      Put(h, 0, 4);  // offset of the local header
    }
    return h + name;
  };
  std::string zip = header(0x04034b50, false) + data;
  const auto directory_offset = static_cast<std::uint32_t>(zip.size());
  const std::string directory = header(0x02014b50, true);
  zip += directory;
  Put(zip, 0x06054b50, 4);
  Put(zip, 0, 4);  // disks
  Put(zip, 1, 2);
  Put(zip, 1, 2);
  Put(zip, static_cast<std::uint32_t>(directory.size()), 4);
  Put(zip, directory_offset, 4);
  Put(zip, 0, 2);
  return zip;
}

TEST_F(ConverterSession, StartLeavesTheRecordFileAsItWasAndDisablesExecute) {
  WriteFile(dir.file("NOVARK2.CSV"), kEarlierRecordFile);
  converter.FormCreate(window);
  EXPECT_FALSE(window.execute_enabled);
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlierRecordFile);
  EXPECT_TRUE(OtherFiles(dir, {"NOVARK2.CSV"}).empty());

  // With no record file there yet, none is made until a run.
  TempDir empty;
  Converter fresh{empty.file("NOVARK2.CSV")};
  fresh.FormCreate(window);
  EXPECT_TRUE(OtherFiles(empty, {}).empty());
}

TEST_F(ConverterSession, OutputThatCannotBeCreatedLeavesExecuteUnusable) {
  std::filesystem::create_directory(dir.file("NOVARK2.CSV"));  // not even root writes here
  WriteFile(dir.file("in.csv"), ListLine());
  converter.FormCreate(window);
  EXPECT_EQ(window.messages,
            std::vector<std::string>{"指定フアイルがオ－プンできません (Is a directory)\n"});

  window.edit_text = dir.file("in.csv");
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_FALSE(window.execute_enabled);
  converter.Button1Click(window);  // must not run without an output
  EXPECT_EQ(window.messages.size(), 1u);
}

// novarkgen --user-folder could not enter its folder ($XDG_DATA_HOME names a
// file): the window says why, and no run can start, where it was started or
// anywhere else.
TEST_F(ConverterSession, AFolderThatCannotBeEnteredIsSaidAndNoRunCanStart) {
  WriteFile(dir.file("KEN_ALL.CSV"), ListLine());
  converter.SetFolderProblem("ユーザーのデータフォルダ(/x/novark)を使えません (Not a directory)");
  converter.FormCreate(window);
  EXPECT_EQ(window.messages,
            std::vector<std::string>{
                "ユーザーのデータフォルダ(/x/novark)を使えません (Not a directory)"});
  window.edit_text = dir.file("KEN_ALL.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_FALSE(window.execute_enabled);
  converter.Button1Click(window);
  EXPECT_EQ(window.messages.size(), 1u);
  EXPECT_TRUE(OtherFiles(dir, {"KEN_ALL.CSV"}).empty());
}

TEST_F(ConverterSession, EnterOpensTheNamedInputAndExecuteConverts) {
  WriteFile(dir.file("KEN.CSV"), ListLine());
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, 'A');  // other keys open nothing
  EXPECT_FALSE(window.execute_enabled);
  converter.Edit1KeyDown(window, kEnterKey);
  EXPECT_TRUE(window.execute_enabled);
  EXPECT_EQ(converter.InputFileName, dir.file("KEN.CSV"));

  converter.Button1Click(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(window.status, "総レコード数= 1");
  EXPECT_FALSE(window.execute_enabled);  // both streams are closed after a run
  EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")).substr(0, 24), ListLine().substr(0, 24));
}

TEST_F(ConverterSession, EnterTakesTildeSlashAsTheHomeFolder) {
  WriteFile(dir.file("ken_all.csv"), ListLine());
  const char* saved = std::getenv("HOME");
  const std::string home = saved ? saved : "";
  ::setenv("HOME", dir.path().string().c_str(), 1);
  converter.FormCreate(window);
  window.edit_text = "~/ken_all.csv";
  converter.Edit1KeyDown(window, kEnterKey);
  if (saved)
    ::setenv("HOME", home.c_str(), 1);
  else
    ::unsetenv("HOME");
  EXPECT_TRUE(window.execute_enabled);
  EXPECT_EQ(converter.InputFileName, dir.file("ken_all.csv"));
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(ConverterSession, EnterWithAMissingOrEmptyNameShowsNotFoundAndDropsTheInput) {
  WriteFile(dir.file("KEN.CSV"), ListLine());
  converter.FormCreate(window);
  window.edit_text = dir.file("KEN.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  ASSERT_TRUE(window.execute_enabled);

  for (std::string name : {std::string(""), dir.file("missing.csv")}) {
    window.messages.clear();
    window.edit_text = name;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{"指定ファイルが見つかりません"}) << name;
    EXPECT_FALSE(window.execute_enabled) << name;
    EXPECT_FALSE(converter.InputFile.is_open()) << name;
  }
}

TEST_F(ConverterSession, EnterRefusesWhatIsNotTheListBeforeAnythingIsWritten) {
  std::filesystem::create_directory(dir.file("folder"));
  std::string utf16;
  for (char c : std::string("01101,\"060  \",\"0600000\"\r\n")) utf16 += {c, '\0'};
  WriteFile(dir.file("utf16.csv"), utf16);
  WriteFile(dir.file("names.csv"), "名前,住所\n山田,東京都\n");
  std::string zip = ReadFile(Fixture("ken_all_head_stored.zip"));
  WriteFile(dir.file("cut.zip"), zip.substr(0, zip.size() / 2));
  // Text that holds no line of the list, and the converter's own record file
  // (the arguments swapped: novark-cli convert NOVARK2.CSV KEN_ALL.CSV).
  WriteFile(dir.file("empty.csv"), "");
  WriteFile(dir.file("blank.csv"), "\r\n\r\n");
  WriteFile(dir.file("services"), "# Network services\nhttp\t\t80/tcp\n");
  WriteFile(dir.file("header.csv"), "jis,old,postal,pref_kana,city_kana,town_kana\r\n");
  WriteFile(dir.file("records.csv"), StartEnterExecute(Fixture("ken_all_head.csv")).output);
  WriteFile(dir.file("no_records.csv"), kEndMark);

  const std::string no_list =
      "入力ファイルに郵便番号データがありません\nKEN_ALL.CSVを指定してください";
  const std::string record_file =
      "指定ファイルは変換済みのレコードファイルです\nKEN_ALL.CSVを指定してください";
  const std::string binary = "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください";
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {dir.file("folder"),
       "指定された名前はフォルダです\nKEN_ALL.CSVのファイル名を指定してください"},
      {"/proc/self/exe", binary},  // this test program
      // opens; its first read fails, and the reason is shown
      {"/proc/self/mem", "指定ファイルを読み込めません (Input/output error)"},
      {dir.file("utf16.csv"), binary},
      {dir.file("names.csv"),
       "UTF-8のテキストですが、郵便番号データの形ではありません\n"
       "KEN_ALL.CSVかutf_ken_all.csvを指定してください"},
      {Fixture("no_csv.zip"),
       "ZIPファイルの中にCSVファイルがありません\nken_all.zipかKEN_ALL.CSVを指定してください"},
      {dir.file("cut.zip"),
       "ZIPファイルが壊れているか、対応していない形式です\n展開したKEN_ALL.CSVを指定してください"},
      {dir.file("empty.csv"), no_list},
      {dir.file("blank.csv"), no_list},
      {dir.file("services"), no_list},
      {dir.file("header.csv"), no_list},
      {dir.file("records.csv"), record_file},
      {dir.file("no_records.csv"), record_file},
  };
  converter.FormCreate(window);
  for (const Case& c : cases) {
    // A good input is open first: the refused one replaces it, and leaves none.
    window.edit_text = Fixture("ken_all_head.csv");
    converter.Edit1KeyDown(window, kEnterKey);
    ASSERT_TRUE(window.execute_enabled);

    window.messages.clear();
    window.edit_text = c.input;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{c.message}) << c.input;
    EXPECT_FALSE(window.execute_enabled) << c.input;
    EXPECT_FALSE(converter.InputFile.is_open()) << c.input;
    converter.Button1Click(window);  // runs nothing
    EXPECT_EQ(window.messages.size(), 1u) << c.input;
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), "") << c.input;
  }
  EXPECT_EQ(ReadFile(dir.file("cut.zip")), zip.substr(0, zip.size() / 2));  // inputs untouched
}

// A file that holds no line of the list (a download that failed, a header
// saved alone) is refused at Enter like any other wrong file: a run would
// replace a good record file with an empty one, and every later search
// would find nothing.
TEST_F(ConverterSession, InputWithNoLineOfTheListIsRefusedAndTheRecordFileKept) {
  const std::string header =
      "全国地方公共団体コード,旧郵便番号,郵便番号,都道府県名カナ,市区町村名カナ,町域名カナ,"
      "都道府県名,市区町村名,町域名,a,b,c,d,e,f\r\n";
  const std::pair<const char*, std::string> inputs[] = {
      {"empty.csv", ""},
      {"blank.csv", "\r\n  \r\n\t\n"},
      {"header.csv", sjis::FromUtf8(header)},
      {"empty_in.zip", StoredZip("KEN_ALL.CSV", "", "")},
  };
  const std::string refused =
      "入力ファイルに郵便番号データがありません\nKEN_ALL.CSVを指定してください";
  WriteFile(dir.file("NOVARK2.CSV"), kEarlierRecordFile);
  converter.FormCreate(window);
  for (const auto& [name, bytes] : inputs) {
    WriteFile(dir.file(name), bytes);
    window.edit_text = Fixture("ken_all_head.csv");
    converter.Edit1KeyDown(window, kEnterKey);
    ASSERT_TRUE(window.execute_enabled);

    window.messages.clear();
    window.edit_text = dir.file(name);
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{refused}) << name;
    EXPECT_FALSE(window.execute_enabled) << name;
    converter.Button1Click(window);  // runs nothing
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlierRecordFile) << name;
  }
}

TEST_F(ConverterSession, EnterOnAFileTheUserMayNotReadSaysSo) {
  WriteFile(dir.file("KEN_ALL.CSV"), "a\n");
  ASSERT_EQ(::chmod(dir.file("KEN_ALL.CSV").c_str(), 0), 0);
  // Permissions do not stop root: as root, the open is made as nobody.
  converter.FormCreate(window);
  const bool root = ::geteuid() == 0;
  if (root && ::seteuid(65534) != 0) GTEST_SKIP() << "running as root and cannot become nobody";
  window.edit_text = dir.file("KEN_ALL.CSV");
  converter.Edit1KeyDown(window, kEnterKey);
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  EXPECT_EQ(window.messages, std::vector<std::string>{"指定ファイルを読む権限がありません"});
  EXPECT_FALSE(window.execute_enabled);
}

TEST_F(ConverterSession, EnterNamesTheEditionOnceAndExecuteConvertsItAsTheShiftJisList) {
  const Session ken_all = StartEnterExecute(Fixture("ken_all_head.csv"));
  const Session sample = StartEnterExecute(Fixture("ken_all_sample.csv"));
  // The plain Shift-JIS list opens without a word.
  ASSERT_EQ(ken_all.messages, std::vector<std::string>{"変換修正完了"});
  ASSERT_EQ(sample.messages, std::vector<std::string>{"変換修正完了"});

  struct Case {
    std::string input;
    std::string notice;
    const Session& same_as;
  };
  EXPECT_EQ(ken_all.status_after_enter, "");
  // The other editions are named on the status line, without a box.
  const Case cases[] = {
      {"ken_all_head_stored.zip", "ZIP内のKEN_ALL.CSVを読みます", ken_all},
      {"ken_all_head_among_others.zip", "ZIP内のKEN_ALL.CSVを読みます", ken_all},
      {"utf_ken_all_sample.csv", "UTF-8版を読みます", sample},
      {"utf_ken_all_sample.zip", "ZIP内のUTF-8版を読みます", sample},
  };
  for (const Case& c : cases) {
    Session run = StartEnterExecute(Fixture(c.input));
    EXPECT_EQ(run.status_after_enter, c.notice) << c.input;
    EXPECT_EQ(run.messages, std::vector<std::string>{"変換修正完了"}) << c.input;
    EXPECT_TRUE(run.output == c.same_as.output) << c.input;
  }
}

// The business-office list opens as an edition does and its run writes
// NOVARKJ.CSV beside the record file, which stays as it was. Without towns
// given (SetOfficeTowns) every office is written unromanized.
TEST_F(ConverterSession, BusinessOfficeListIsConvertedBesideTheRecordFile) {
  WriteFile(dir.file("NOVARK2.CSV"), kEarlierRecordFile);
  converter.FormCreate(window);
  struct Case {
    std::string input;
    std::string status;
  };
  const Case cases[] = {
      {"jigyosyo_head.csv", "事業所データをNOVARKJ.CSVに変換します"},
      {"jigyosyo_head.zip", "ZIP内の事業所データをNOVARKJ.CSVに変換します"},
  };
  for (const Case& c : cases) {
    window.messages.clear();
    window.edit_text = Fixture(c.input);
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.status, c.status) << c.input;
    EXPECT_TRUE(window.execute_enabled) << c.input;
    converter.Button1Click(window);
    EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"}) << c.input;
    EXPECT_EQ(window.status, "総レコード数= 4 (ローマ字の町域なし 4)") << c.input;
    EXPECT_EQ(converter.state(), ConverterState::kFinished);
    const std::string offices = ReadFile(dir.file("NOVARKJ.CSV"));
    EXPECT_EQ(std::count(offices.begin(), offices.end(), '\n'), 4);
    EXPECT_TRUE(offices.starts_with(sjis::FromUtf8(
        "01101,\"0608621\",\"(ｶﾌﾞ) ﾆﾎﾝｹｲｻﾞｲｼﾝﾌﾞﾝｼﾔ "
        "ｻﾂﾎﾟﾛｼｼﾔ\",\"株式会社　日本経済新聞社　札幌支社\","
        "\"北海道\",\"札幌市中央区\",\"北一条西\",\"６丁目１－２アーバンネット札幌ビル２Ｆ\","
        "\"札幌中央\",0,\"\",\"\",0\r\n")))
        << c.input;
    EXPECT_TRUE(offices.ends_with(",0\r\n" + kEndMark)) << c.input;
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlierRecordFile) << c.input;
  }
  EXPECT_TRUE(OtherFiles(dir, {"NOVARK2.CSV", "NOVARKJ.CSV"}).empty());
}

TEST_F(ConverterSession, FailedRunsKeepThePreviousRecordFileByteForByte) {
  const std::string list = ReadFile(Fixture("ken_all_head.csv"));
  const std::string big = Repeated(list, 200'000);  // well past the first 64 KiB
  const std::string utf8 = ReadFile(Fixture("utf_ken_all_sample.csv"));
  // A stray NUL is no binary file: the run names its line, wherever it is.
  WriteFile(dir.file("nul.csv"), ListLine() + std::string("c\0d\n", 4));
  std::string late_nul = big + list;
  late_nul[big.size() + 10] = '\0';
  WriteFile(dir.file("late_nul.csv"), late_nul);
  const auto late_line = std::count(big.begin(), big.end(), '\n') + 1;
  // The UTF-8 edition keeps its line numbers: line 2 is too long.
  WriteFile(dir.file("long.csv"),
            utf8.substr(0, utf8.find('\n') + 1) + "1," + std::string(1100, 'x') + "\n");
  // After 200 KB of the list: random bytes, the business-office list, the
  // UTF-8 edition; and Shift-JIS lines after the UTF-8 edition.
  std::mt19937 random(11);
  std::string noise(100'000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  WriteFile(dir.file("noise.csv"), big + noise);
  WriteFile(dir.file("office.csv"), big + ReadFile(Fixture("jigyosyo_head.csv")));
  WriteFile(dir.file("then_utf8.csv"), big + Repeated(utf8, 100'000));
  WriteFile(dir.file("then_sjis.csv"), Repeated(utf8, 100'000) + Repeated(list, 100'000));
  // Stretches of the other encoding far shorter than a block, wherever they
  // stand: one line of the UTF-8 edition after 1,500 lines of the list, one
  // as the third line, one Shift-JIS line in the UTF-8 edition.
  const std::string sjis_line = ListLine();
  const std::string utf8_line = sjis::ToUtf8(sjis_line);
  std::string one_utf8;
  for (int i = 0; i < 1500; ++i) one_utf8 += sjis_line;
  WriteFile(dir.file("one_utf8.csv"), one_utf8 + utf8_line + sjis_line);
  WriteFile(dir.file("early_utf8.csv"), sjis_line + sjis_line + utf8_line + one_utf8);
  WriteFile(dir.file("one_sjis.csv"), Repeated(utf8, 100'000) + sjis_line + utf8_line);
  // Lines of another shape after the list: a text file appended, a header
  // in the middle, a blank line at the end.
  WriteFile(dir.file("then_text.csv"), big + "# Network services\nhttp\t\t80/tcp\n");
  WriteFile(dir.file("blank_end.csv"), list + "\r\n");
  const auto list_lines = std::count(list.begin(), list.end(), '\n');
  auto not_list = [](long long line) {
    return "入力の" + std::to_string(line) +
           "行目は郵便番号データの形ではありません\n変換を中止しました";
  };
  // The real ken_all.zip with a CRC-32 its data does not have (seen only at
  // the very end), and with one byte of its deflate data damaged.
  const std::string zip = ReadFile(NOVARK_BUNDLED_DATA "/ken_all.zip");
  std::string bad_crc = zip;
  bad_crc[bad_crc.find("PK\x01\x02") + 16] ^= 1;
  WriteFile(dir.file("bad_crc.zip"), bad_crc);
  std::string bad_byte = zip;
  bad_byte[bad_byte.size() / 2] ^= 0x55;
  WriteFile(dir.file("bad_byte.zip"), bad_byte);
  // A NUL in the stored data of a zip, past the first block: it shows first
  // as a NUL in a line, but the archive's CRC-32 tells what it is.
  std::string damaged_data = big;
  damaged_data[100'000] = '\0';
  const auto damaged_line = std::count(big.begin(), big.begin() + 100'000, '\n') + 1;
  WriteFile(dir.file("nul_in_zip.zip"), StoredZip("KEN_ALL.CSV", big, damaged_data));

  const std::string binary = "テキストのCSVファイルではありません\nKEN_ALL.CSVを指定してください";
  const std::string mixed =
      "Shift-JIS版とUTF-8版が混ざっています\n"
      "KEN_ALL.CSVかutf_ken_all.csvのどちらかを指定してください";
  struct Case {
    std::string input;
    std::vector<std::string> messages;  // the last one as its start only
  };
  const Case cases[] = {
      {"nul.csv", {"入力の2行目にNULバイトがあります\n変換を中止しました"}},
      {"late_nul.csv",
       {"入力の" + std::to_string(late_line) + "行目にNULバイトがあります\n変換を中止しました"}},
      {"long.csv", {"入力の2行目が長すぎます(1022バイトまで)\n変換を中止しました"}},
      {"noise.csv", {binary}},
      {"office.csv",
       {"事業所の個別郵便番号データ(JIGYOSYO.CSV)です\n"
        "住所の郵便番号データ(KEN_ALL.CSV)を指定してください"}},
      {"then_utf8.csv", {mixed}},
      {"then_sjis.csv", {mixed}},
      {"one_utf8.csv", {mixed}},
      {"early_utf8.csv", {mixed}},
      {"one_sjis.csv", {mixed}},
      {"then_text.csv", {not_list(late_line)}},
      {"blank_end.csv", {not_list(list_lines + 1)}},
      {"bad_crc.zip", {"ZIPファイルの中身が壊れています(入力の124826行目)"}},
      {"bad_byte.zip", {"ZIPファイルの中身が壊れています(入力の"}},
      {"nul_in_zip.zip",
       {"ZIPファイルの中身が壊れています(入力の" + std::to_string(damaged_line) +
        "行目)\n変換を中止しました"}},
  };
  std::vector<std::string> known = {"NOVARK2.CSV"};
  for (const Case& c : cases) known.push_back(c.input);
  for (const Case& c : cases) {
    WriteFile(dir.file("NOVARK2.CSV"), kEarlierRecordFile);
    FakeWindow run_window;
    Converter run{dir.file("NOVARK2.CSV")};
    run.FormCreate(run_window);
    run_window.edit_text = dir.file(c.input);
    run.Edit1KeyDown(run_window, kEnterKey);
    ASSERT_TRUE(run_window.execute_enabled) << c.input;
    run.Button1Click(run_window);

    ASSERT_EQ(run_window.messages.size(), c.messages.size()) << c.input;
    for (std::size_t i = 0; i + 1 < c.messages.size(); ++i) {
      EXPECT_EQ(run_window.messages[i], c.messages[i]) << c.input;
    }
    EXPECT_TRUE(run_window.messages.back().starts_with(c.messages.back()))
        << c.input << ": " << run_window.messages.back();
    EXPECT_NE(run.last_outcome().result, ConversionResult::kCompleted) << c.input;
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlierRecordFile) << c.input;
    EXPECT_EQ(OtherFiles(dir, known), std::vector<std::string>{}) << c.input;
  }
}

TEST_F(ConverterSession, OutputThatIsTheInputIsRefusedAtEnterBeforeAnythingIsWritten) {
  const std::string list = ReadFile(Fixture("ken_all_head.csv"));
  WriteFile(dir.file("NOVARK2.CSV"), list);
  ASSERT_EQ(::link(dir.file("NOVARK2.CSV").c_str(), dir.file("hard.csv").c_str()), 0);
  std::filesystem::create_symlink(dir.file("NOVARK2.CSV"), dir.file("soft.csv"));
  converter.FormCreate(window);
  for (const char* name : {"NOVARK2.CSV", "hard.csv", "soft.csv"}) {
    window.messages.clear();
    window.edit_text = dir.file(name);
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"指定ファイルは出力ファイルと同じファイルです\n"
                                       "KEN_ALL.CSVを指定してください"})
        << name;
    EXPECT_FALSE(window.execute_enabled) << name;
    converter.Button1Click(window);
    EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), list) << name;
  }
  EXPECT_TRUE(OtherFiles(dir, {"NOVARK2.CSV", "hard.csv", "soft.csv"}).empty());
}

TEST_F(ConverterSession, SymlinkAtTheRecordFileIsReplacedNeverFollowed) {
  TempDir elsewhere;  // another user's folder
  WriteFile(elsewhere.file("theirs.txt"), "not yours");
  std::filesystem::create_symlink(elsewhere.file("theirs.txt"), dir.file("NOVARK2.CSV"));
  const Session expected = StartEnterExecute(Fixture("ken_all_head.csv"));

  converter.FormCreate(window);
  EXPECT_EQ(ReadFile(elsewhere.file("theirs.txt")), "not yours");
  window.edit_text = Fixture("ken_all_head.csv");
  converter.Edit1KeyDown(window, kEnterKey);
  converter.Button1Click(window);
  EXPECT_EQ(window.messages, std::vector<std::string>{"変換修正完了"});
  EXPECT_EQ(ReadFile(elsewhere.file("theirs.txt")), "not yours");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("NOVARK2.CSV")));
  EXPECT_TRUE(ReadFile(dir.file("NOVARK2.CSV")) == expected.output);
}

TEST_F(ConverterSession, PipesDevicesAndSocketsAreRefusedAtOnce) {
  ::alarm(20);  // a read or open that waits for ever ends the test program, not CI
  ASSERT_EQ(::mkfifo(dir.file("pipe.csv").c_str(), 0600), 0);
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socket_path = dir.file("socket.csv");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const std::string refusal =
      "指定ファイルは通常のファイルではありません(名前付きパイプやデバイスなど)\n"
      "KEN_ALL.CSVを指定してください";
  converter.FormCreate(window);
  for (std::string input : {dir.file("pipe.csv"), socket_path, std::string("/dev/zero")}) {
    window.messages.clear();
    window.edit_text = input;
    converter.Edit1KeyDown(window, kEnterKey);
    EXPECT_EQ(window.messages, std::vector<std::string>{refusal}) << input;
    EXPECT_FALSE(window.execute_enabled) << input;
  }

  // A pipe at the record file's name: told at start, and Execute never enables.
  TempDir other;
  ASSERT_EQ(::mkfifo(other.file("NOVARK2.CSV").c_str(), 0600), 0);
  FakeWindow piped_window;
  Converter piped{other.file("NOVARK2.CSV")};
  piped.FormCreate(piped_window);
  EXPECT_EQ(piped_window.messages,
            std::vector<std::string>{
                "指定フアイルがオ－プンできません\n"
                "出力先が通常のファイルではありません(名前付きパイプやデバイスなど)"});
  piped_window.edit_text = Fixture("ken_all_head.csv");
  piped.Edit1KeyDown(piped_window, kEnterKey);
  EXPECT_FALSE(piped_window.execute_enabled);
  ::close(sock);
  ::alarm(0);
}

TEST_F(ConverterSession, TheFileOpenedAtEnterIsTheOneConvertedAndAChangeFailsTheRun) {
  const std::string list = Repeated(ReadFile(Fixture("ken_all_head.csv")), 150'000);
  const std::string other = ReadFile(Fixture("ken_all_sample.csv"));
  struct Case {
    const char* what;
    void (*change)(const std::string& path, const std::string& other);
    const char* message;
  };
  const Case cases[] = {
      {"rewritten in place (cp)",
       [](const std::string& path, const std::string& bytes) { WriteFile(path, bytes); },
       "変換中に入力ファイルが変更されました\n変換を中止しました"},
      {"cut short (truncate)",
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::truncate(path.c_str(), 70'000), 0);
       },
       "変換中に入力ファイルが変更されました\n変換を中止しました"},
      {"replaced under its name (mv)",
       [](const std::string& path, const std::string& bytes) {
         WriteFile(path + ".new", bytes);
         std::filesystem::rename(path + ".new", path);
       },
       "変換修正完了"},
  };
  for (const Case& c : cases) {
    WriteFile(dir.file("KEN_ALL.CSV"), list);
    WriteFile(dir.file("NOVARK2.CSV"), kEarlierRecordFile);
    FakeWindow run_window;
    Converter run{dir.file("NOVARK2.CSV")};
    run.FormCreate(run_window);
    run_window.edit_text = dir.file("KEN_ALL.CSV");
    run.Edit1KeyDown(run_window, kEnterKey);
    c.change(dir.file("KEN_ALL.CSV"), other);
    run.Button1Click(run_window);
    EXPECT_EQ(run_window.messages, std::vector<std::string>{c.message}) << c.what;
    if (run.last_outcome().result == ConversionResult::kCompleted) {
      // The list opened at Enter, not the file now under its name.
      EXPECT_EQ(run.last_outcome().records, std::count(list.begin(), list.end(), '\n')) << c.what;
    } else {
      EXPECT_EQ(ReadFile(dir.file("NOVARK2.CSV")), kEarlierRecordFile) << c.what;
    }
    EXPECT_TRUE(OtherFiles(dir, {"NOVARK2.CSV", "KEN_ALL.CSV"}).empty()) << c.what;
  }
}

}  // namespace
}  // namespace novark::converter
