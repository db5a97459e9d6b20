// The one exception guard of both windows.
//
// The programs' own routines throw nothing; what can escape is the standard
// library's (bad_alloc, a filesystem error) or a test's. Two places catch it:
//
//   RunGuarded    around each handler a window runs for the user: the text is
//                 shown at once in a message box (over the window while it is
//                 visible), and the program's event loop ends, also one that
//                 has not begun yet; the program then ends with status 0.
//   GuardedApplication::notify
//                 around every event Qt delivers, for anything thrown outside
//                 a guarded handler: it ends every running event loop, and
//                 Run() throws it again once the loop has returned, so that
//                 the program entry shows it after the window has gone.
//
// The text shown is what() of a std::exception, as UTF-8; anything else that
// is thrown shows an empty text.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

class QWidget;

namespace novark::qt_support {

class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  // Runs the event loop until the last window closes or quit() is called, and
  // returns its status; throws the first exception that escaped meanwhile.
  int Run();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::exception_ptr escaped_;
};

QString ErrorText(const std::exception_ptr& error);

// Shows `error` (parent: `window` when visible) and ends the event loop.
void ShowEscaped(QWidget* window, const std::exception_ptr& error);

template <typename Handler>
void RunGuarded(QWidget* window, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    ShowEscaped(window, std::current_exception());
  }
}

}  // namespace novark::qt_support
