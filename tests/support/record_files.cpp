/*
 * Makes test files by running the converter over lines held in memory or a list on disk, or by
 * writing given bytes unchanged. Each path lies in one directory created on first use, and a
 * running number keeps the names apart. Convert throws unless the conversion completes, so the
 * functions built on it return a path only for a finished record file.
 */
#include "tests/support/record_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/sjis.h"
#include "converter/core/convert.h"
#include "converter/core/text_stream.h"
#include "format/record_format.h"
#include "tests/support/null_windows.h"
#include "tests/support/temp_dir.h"

namespace novark::testing {
namespace {

// Files and folders share the counter: a first call with ".csv" gives file1.csv, and a folder made
// next is file2. The counter has no lock, so calls must come from one thread at a time.
std::string NewPath(std::string_view suffix) {
  static int serial = 0;
  return TestDirectory() + "/file" + std::to_string(++serial) + std::string(suffix);
}

std::string NewFolder() {
  const std::string folder = NewPath("");
  std::filesystem::create_directory(folder);
  return folder;
}

// KEN_ALL.CSV lines given in UTF-8 as the list's bytes: Shift-JIS, CR LF.
std::string KenAllBytes(const std::vector<std::string>& ken_all_lines) {
  std::string bytes;
  for (const std::string& line : ken_all_lines) bytes += Sj(line) + "\r\n";
  return bytes;
}

// Takes over the source; it and the sink move into the reader and writer, which are destroyed on
// return, before a caller uses the output.
void Convert(std::unique_ptr<converter::ByteSource> source, const std::string& output) {
  auto sink = converter::OpenFileSink(output);
  // Either pointer is null when its file could not be opened.
  if (!source || !sink) throw std::runtime_error("cannot open the conversion's files");
  converter::TextReader reader(std::move(source));
  converter::TextWriter writer(std::move(sink));
  NullConversionWindow window;
  auto outcome = converter::ConvertFile(reader, writer, window);
  if (outcome.result != converter::ConversionResult::kCompleted) {
    throw std::runtime_error("conversion failed");
  }
}

}  // namespace

const std::string& TestDirectory() {
  // Being static, the directory is removed at a normal exit; a process that aborts leaves it
  // behind.
  static const TempDir directory;
  static const std::string path = directory.path().string();
  return path;
}

std::string ConvertLines(const std::vector<std::string>& ken_all_lines) {
  std::string output = NewPath(".csv");
  Convert(converter::MemorySource(KenAllBytes(ken_all_lines)), output);
  return output;
}

std::string ConvertLinesIntoNewFolder(const std::vector<std::string>& ken_all_lines) {
  const std::string folder = NewFolder();
  Convert(converter::MemorySource(KenAllBytes(ken_all_lines)),
          folder + "/" + format::kOutputFileName);
  return folder;
}

std::string ConvertFileIntoNewFolder(const std::string& ken_all) {
  // The folder is made first, so it stays in TestDirectory() if the conversion then throws.
  const std::string folder = NewFolder();
  Convert(converter::OpenFileSource(ken_all), folder + "/" + format::kOutputFileName);
  return folder;
}

std::string WriteBytes(std::string_view bytes) {
  std::string path = NewPath(".csv");
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the path is returned. The length is passed explicitly, so NUL bytes are kept.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

const std::string& RealRecordFile() {
  // If Convert throws, the static stays unset and the next call tries again. Callers share this
  // one file, so a test that changed it would affect later ones.
  static const std::string path = [] {
    std::string output = TestDirectory() + "/NOVARK2.CSV";
    Convert(converter::OpenFileSource(NOVARK_REAL_LIST), output);
    return output;
  }();
  return path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Sj(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}
std::string U8(std::string_view sjis) {
  return sjis::ToUtf8(sjis);
}

const std::vector<std::string>& TwoPrefectureLines() {
  // The lines are not in code order: 13112 stands before 13101, and 1580083 before 1570063.
  static const std::vector<std::string> lines = {
      R"(01101,"060  ","0600000","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","札幌市中央区","以下に掲載がない場合",0,0,0,0,0,0)",
      R"(01101,"064  ","0640941","ﾎｯｶｲﾄﾞｳ","ｻｯﾎﾟﾛｼﾁｭｳｵｳｸ","ｱｻﾋｶﾞｵｶ","北海道","札幌市中央区","旭ケ丘",0,0,1,0,0,0)",
      R"(01202,"040  ","0400000","ﾎｯｶｲﾄﾞｳ","ﾊｺﾀﾞﾃｼ","ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ","北海道","函館市","以下に掲載がない場合",0,0,0,0,0,0)",
      R"(13112,"158  ","1580083","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｵｸｻﾜ","東京都","世田谷区","奥沢",0,0,1,0,0,0)",
      R"(13112,"157  ","1570063","ﾄｳｷｮｳﾄ","ｾﾀｶﾞﾔｸ","ｶｽﾔ","東京都","世田谷区","粕谷",0,0,1,0,0,0)",
      R"(13101,"100  ","1000001","ﾄｳｷｮｳﾄ","ﾁﾖﾀﾞｸ","ﾁﾖﾀﾞ","東京都","千代田区","千代田",0,0,0,0,0,0)",
  };
  return lines;
}

}  // namespace novark::testing
