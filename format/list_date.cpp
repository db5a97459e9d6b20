#include "format/list_date.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

namespace novark::format {
namespace {

// The path without the last extension of its file name.
std::string_view Stem(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A dot that starts the name (".csv") is no extension.
  if (dot == std::string_view::npos || dot <= name) return path;
  return path.substr(0, dot);
}

// A whole decimal number of `digits` digits (any count when 0) at the start
// of `text`; the text after it is left in `text`.
bool TakeNumber(std::string_view& text, std::size_t digits, std::uint64_t* value) {
  std::size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == 0 || (digits != 0 && end != digits) || end > 19) return false;
  std::from_chars(text.data(), text.data() + end, *value);
  text.remove_prefix(end);
  return true;
}

bool TakeByte(std::string_view& text, char byte) {
  if (text.empty() || text.front() != byte) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

ListDate LocalDateOf(std::time_t time) {
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string JapaneseDate(const ListDate& date) {
  if (!date.known()) return {};
  return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" +
         std::to_string(date.day) + "日";
}

std::string IsoDate(const ListDate& date) {
  if (!date.known()) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string ListDatePath(std::string_view record_file) {
  return std::string(Stem(record_file)) + ".date";
}

std::string ChangeReportPath(std::string_view record_file) {
  return std::string(Stem(record_file)) + "-changes.txt";
}

std::string ListDateFileText(const ListDate& date, std::uint64_t record_file_size) {
  return IsoDate(date) + " " + std::to_string(record_file_size) + "\n";
}

ListDate ParseListDateFile(std::string_view text, std::uint64_t record_file_size) {
  std::uint64_t year = 0;
  std::uint64_t month = 0;
  std::uint64_t day = 0;
  std::uint64_t size = 0;
  if (!TakeNumber(text, 4, &year) || !TakeByte(text, '-') || !TakeNumber(text, 2, &month) ||
      !TakeByte(text, '-') || !TakeNumber(text, 2, &day) || !TakeByte(text, ' ') ||
      !TakeNumber(text, 0, &size) || !(text == "\n" || text.empty())) {
    return {};
  }
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31 || size != record_file_size) {
    return {};
  }
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

ListDate ReadListDate(const std::string& record_file) {
  struct stat record {};
  if (::stat(record_file.c_str(), &record) != 0 || !S_ISREG(record.st_mode)) return {};
  // Never waiting on a pipe at the date file's name; a real date file is
  // one short line.
  const int fd = ::open(ListDatePath(record_file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  char text[64];
  ssize_t got = -1;
  // A date file of another owner than the record file's was not written by
  // the run that wrote it: in a shared folder another user could plant one.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == record.st_uid) {
    do {
      got = ::read(fd, text, sizeof text);
    } while (got < 0 && errno == EINTR);
  }
  ::close(fd);
  if (got <= 0) return {};
  return ParseListDateFile(std::string_view(text, static_cast<std::size_t>(got)),
                           static_cast<std::uint64_t>(record.st_size));
}

}  // namespace novark::format
