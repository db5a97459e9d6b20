// The application object of novarkgen and its guard around the event loop.
//
// An exception that a handler lets escape is caught where Qt delivers the
// event, before it can unwind through Qt's own frames. It ends every running
// event loop, and Run() throws it again once the loop has returned, so that
// the program's guard can show it and end normally.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace novark::converter {

class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  // Runs the event loop until the last window closes or quit() is called.
  // Returns the loop's status, or throws the first exception that escaped a
  // handler during the loop.
  int Run();

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  std::exception_ptr escaped_;
};

// The text that shows an escaped exception: what() of a std::exception (as
// UTF-8), and an empty text for anything else that was thrown.
QString ErrorText(const std::exception_ptr& error);

}  // namespace novark::converter
