// Data files for the viewer's tests, made the way users make them: by the
// converter, from KEN_ALL.CSV lines.
//
// Every file lands in one temporary directory per test process, removed when
// the process ends. Texts are given as UTF-8 and stored as Shift-JIS.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace novark::testing {

// The directory that holds this process's files.
const std::string& TestDirectory();

// Converts KEN_ALL.CSV lines (UTF-8, without line ends) into a record file
// and returns its path.
std::string ConvertLines(const std::vector<std::string>& ken_all_lines);

// The same, for the window tests and whatever runs a program on a folder: the
// record file is named "NOVARK2.CSV", as the converter names it, in a new
// folder of its own inside TestDirectory(); returns the folder. The caller
// may remove the folder when done.
std::string ConvertLinesIntoNewFolder(const std::vector<std::string>& ken_all_lines);
// The postal-code list at `ken_all` converted the same way.
std::string ConvertFileIntoNewFolder(const std::string& ken_all);

// Writes the bytes as they stand to a new file and returns its path.
std::string WriteBytes(std::string_view bytes);

// The bundled real list, converted once per process; its path.
const std::string& RealRecordFile();

// The whole content of a file.
std::string ReadBytes(const std::string& path);

// UTF-8 to Shift-JIS and back, for test texts.
std::string Sj(std::string_view utf8);
std::string U8(std::string_view sjis);

// A few constructed KEN_ALL.CSV lines: three records of 北海道, then three of
// 東京都. Their romaji: HOTUKAIDOU / SATUPOROSITIYUUOUKU, HAKODATESI;
// TOUKIYOUTO / SETAGAYAKU, TIYODAKU; towns OKUSAWA, KASUYA, TIYODA.
const std::vector<std::string>& TwoPrefectureLines();

}  // namespace novark::testing
