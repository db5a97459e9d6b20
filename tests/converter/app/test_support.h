// Shared pieces of novarkgen's window tests: the one application object, a
// fresh working directory per test, and message boxes that are recorded and
// return at once instead of waiting for a click.
#pragma once

#include <QString>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "qt-support/exception_guard.h"
#include "qt-support/message_box.h"

class QWidget;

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

// One box as it was shown.
struct ShownMessage {
  QString text;
  QWidget* parent = nullptr;
  bool any_window_visible = false;  // was some top-level window on screen?
  bool busy_cursor = false;         // was an override cursor set?
};

// While it lives, message boxes are recorded here and return at once.
class RecordedMessageBoxes {
 public:
  RecordedMessageBoxes();
  ~RecordedMessageBoxes();
  RecordedMessageBoxes(const RecordedMessageBoxes&) = delete;
  RecordedMessageBoxes& operator=(const RecordedMessageBoxes&) = delete;

  const std::vector<ShownMessage>& shown() const { return shown_; }
  std::vector<QString> texts() const;

 private:
  std::vector<ShownMessage> shown_;
  qt_support::MessageBoxHandler previous_;
};

QString FromUtf8(std::string_view utf8);
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace novark::converter::testing
