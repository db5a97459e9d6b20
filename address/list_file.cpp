#include "address/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "converter/core/input_file.h"
#include "converter/core/input_recognition.h"
#include "converter/core/text_stream.h"
#include "converter/core/texts.h"
#include "format/record_format.h"

namespace novark::address {
namespace {

// The first line of a message (the converter's messages add a second line
// that names what to give instead).
std::string FirstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n')));
}

// Fields of a line, split at commas outside double quotes.
int CountFields(std::string_view line) {
  int fields = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++fields;
  }
  return fields;
}

std::string ReadProblem(const converter::ReadStatus& status, long line) {
  using Code = converter::ReadStatus::Code;
  const std::string where = std::to_string(line) + "行目";
  switch (status.code()) {
    case Code::kZipDamaged:
      return "ZIPファイルの中身が壊れています (" + where + ")";
    case Code::kChanged:
      return "読み込み中にファイルが変更されました";
    case Code::kBinary:
      return FirstLine(converter::InputMessage(converter::InputKind::kBinary)) + " (" + where + ")";
    case Code::kMixedEditions:
      return "Shift-JIS版とUTF-8版が混ざっています (" + where + ")";
    case Code::kNotListShaped:
      return "郵便番号データの形ではありません (" + where + ")";
    case Code::kIoError:
    case Code::kOk:
      break;
  }
  std::string text = "読み込みエラー (" + where + ")";
  if (!status.io().ok()) text += ": " + status.io().Reason();
  return text;
}

// The file the recognition opened, open again to be read at any offset: the
// same file (device and inode), a regular file; not open when it is no longer
// at its name.
File OpenAgain(const std::string& path, const FileSignature& identity) {
  File file;
  struct stat st {};
  if (!File::Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &file).ok() || !file.Stat(&st).ok() ||
      !S_ISREG(st.st_mode) || !FileSignature::Of(st).SameFile(identity)) {
    return File();
  }
  return file;
}

// Whether a line is a record line (docs/record-format.md): a line of the
// list, then the three romaji fields and the back-link.
bool IsRecordLine(std::string_view line) {
  if (CountFields(line) < format::kRecordFieldCount) return false;
  std::size_t commas = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted && ++commas == format::kInputFieldCount) {
      return converter::IsListShapedLine(line.substr(0, i));
    }
  }
  return false;
}

}  // namespace

ListText ListFile::Text() const {
  return file_.is_open() ? ListText::OfFile(file_)
                         : ListText::OfBytes(std::string_view(bytes_.get(), size_));
}

File OpenRecordFile(const std::string& path) {
  File file;
  struct stat st {};
  if (!File::Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &file).ok() || !file.Stat(&st).ok() ||
      !S_ISREG(st.st_mode)) {
    return File();
  }
  ListText text = ListText::OfFile(file);
  std::string scratch;
  if (text.size() == 0 || !IsRecordLine(text.Line(0, scratch))) return File();
  return file;
}

ListFile ReadListFile(const std::string& path) {
  ListFile file;
  converter::OpenedInput opened = converter::OpenInput(path);
  // The converter takes no record file for its input (it refuses one as
  // such, or an empty one as holding no list); the change report reads one as
  // the list it was made from.
  if (!opened.accepted() &&
      (opened.kind == converter::InputKind::kRecordFile ||
       opened.kind == converter::InputKind::kNoListLine) &&
      (file.file_ = OpenRecordFile(path)).is_open()) {
    file.record_file = true;
    file.list_date = format::ReadListDate(path);
    return file;
  }
  if (converter::IsOfficeList(opened.kind)) {  // no list of areas
    file.problem = FirstLine(converter::texts::kInputBusinessOffice);
    return file;
  }
  if (!opened.accepted()) {
    file.problem = FirstLine(converter::InputMessage(opened.kind));
    if (!opened.status.ok()) file.problem += " (" + opened.status.Reason() + ")";
    return file;
  }
  file.list_date = opened.list_date;
  if (opened.kind == converter::InputKind::kShiftJisList &&
      (file.file_ = OpenAgain(path, opened.identity)).is_open()) {
    // Its first line, to tell a record file.
    std::string scratch;
    ListText text = file.Text();
    file.record_file =
        text.size() > 0 && CountFields(text.Line(0, scratch)) >= format::kRecordFieldCount;
    if (file.record_file) file.list_date = format::ReadListDate(path);
    return file;
  }
  // The size is known ahead for the plain and zipped Shift-JIS list; the
  // UTF-8 edition's Shift-JIS form is not, and the room grows as it is read.
  std::size_t room = std::max<std::size_t>(static_cast<std::size_t>(opened.size) + 1, 1 << 20);
  file.bytes_ = std::make_unique_for_overwrite<char[]>(room);
  for (;;) {
    if (file.size_ == room) {
      auto larger = std::make_unique_for_overwrite<char[]>(room * 2);
      std::memcpy(larger.get(), file.bytes_.get(), file.size_);
      file.bytes_ = std::move(larger);
      room *= 2;
    }
    std::size_t got = 0;
    const converter::ReadStatus status =
        opened.source->Read(file.bytes_.get() + file.size_, room - file.size_, &got);
    if (!status.ok()) {
      const std::string_view read(file.bytes_.get(), file.size_);
      file.problem =
          ReadProblem(status, static_cast<long>(std::count(read.begin(), read.end(), '\n')) + 1);
      return file;
    }
    if (got == 0) break;
    file.size_ += got;
  }
  const std::string_view text(file.bytes_.get(), file.size_);
  file.record_file = CountFields(text.substr(0, text.find('\n'))) >= format::kRecordFieldCount;
  return file;
}

}  // namespace novark::address
