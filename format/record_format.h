// The romanized record file: constants and field numbers shared by the
// converter, which writes the file, and the viewer, which reads it.
//
// The format is written out as a grammar in docs/record-format.md. In short:
// Shift-JIS record lines of 19 comma-separated fields, each followed by CR LF,
// and four 0x1A bytes after the last one. Fields 1 to 15 are the KEN_ALL.CSV
// line unchanged, 16 to 18 the quoted romaji of the three readings, and 19 the
// back-link: "0" on the first line, on every later line the byte length of the
// line before it without its CR LF. record_line.h reads a record line's
// fields, their values and the back-link.
#pragma once

#include <cstddef>

namespace novark::format {

// Field numbers: the 1-based position of a field in a record line.
enum Field : int {
  kAreaCode = 1,
  kOldPostalCode = 2,
  kPostalCode = 3,
  kPrefectureKana = 4,
  kCityKana = 5,
  kTownKana = 6,
  kPrefectureKanji = 7,
  kCityKanji = 8,
  kTownKanji = 9,
  kFirstFlag = 10,  // fields 10 to 15: six flags, unquoted digits
  kLastFlag = 15,
  kPrefectureRomaji = 16,
  kCityRomaji = 17,
  kTownRomaji = 18,
  kBackLink = 19,
};

inline constexpr int kInputFieldCount = 15;   // fields of a KEN_ALL.CSV line
inline constexpr int kRecordFieldCount = 19;  // fields of a record line

// The end mark: four bytes 0x1A after the CR LF of the last record line.
inline constexpr char kEndMarkByte = '\x1A';
inline constexpr int kEndMarkLength = 4;

// Line ends on disk. Text-mode reading turns CR LF into one LF; the byte
// counts for stepping backwards count both bytes.
inline constexpr int kLineEndLength = 2;

// The converter builds each record line in a buffer of this size, so a
// record line holds at most kRecordLineCapacity - 1 bytes.
inline constexpr std::size_t kRecordLineCapacity = 2048;
// An input line is read with this limit, its LF included: at most
// kInputReadLimit - 1 bytes stand before the LF.
inline constexpr std::size_t kInputReadLimit = 1023;
// The raw romaji tail of a line is built in this buffer ...
inline constexpr std::size_t kRomajiTailCapacity = 1024;
// ... and trimmed in this one, so a finished tail holds at most 511 bytes
// before its closing quote.
inline constexpr std::size_t kTrimBufferCapacity = 512;
// Decimal digits of the back-link, with the NUL.
inline constexpr std::size_t kNumberTextCapacity = 8;

// A record line the converter can write is at most this long, CR LF excluded.
inline constexpr std::size_t kMaxRecordLineLength = kRecordLineCapacity - 1;

// File names. The converter writes kOutputFileName in its working directory;
// the viewer opens kDataFileName in its own, matching the name without regard
// to letter case when no exact match exists (Linux names are case-sensitive).
inline constexpr const char* kOutputFileName = "NOVARK2.CSV";
inline constexpr const char* kDataFileName = "novark2.csv";
inline constexpr const char* kDefaultInputFileName = "KEN_ALL.CSV";

}  // namespace novark::format
