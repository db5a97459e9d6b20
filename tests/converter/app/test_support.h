// Shared pieces of novarkgen's window tests: the one application object and
// a fresh working directory per test. Message boxes are recorded and closed
// by tests/support/message_boxes.h.
#pragma once

#include <QString>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "qt-support/exception_guard.h"

// QStrings in test failures, as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace novark::converter::testing {

// The process's application object, created on first use. The tests run on
// the offscreen platform (ctest sets QT_QPA_PLATFORM; so does this, if unset).
qt_support::GuardedApplication& TestApplication();

// Makes a new empty directory the working directory; on destruction goes back
// and removes it.
class TempWorkingDirectory {
 public:
  TempWorkingDirectory();
  ~TempWorkingDirectory();
  TempWorkingDirectory(const TempWorkingDirectory&) = delete;
  TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

QString FromUtf8(std::string_view utf8);
// The absolute path of `name` in the working directory, as messages name it.
QString InWorkingDirectory(const QString& name);
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace novark::converter::testing
