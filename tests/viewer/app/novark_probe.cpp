// novark as the start-up tests run it: the same program, with its message
// boxes written to stdout instead of waiting for OK, "shown" written once the
// window is up, and then, by the first argument:
//   stay     keep running until killed
//   minimize minimise the window and keep running until killed
//   button1  press Button1
//   close    close the window as the title bar's close button does
//   throw    throw an exception
// and "exit N" written with the status before it ends. When a second copy
// brings the window to the front, "raised normal" (or "raised minimized") is
// written.
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "qt-support/message_box.h"
#include "viewer/app/form1.h"
#include "viewer/app/program.h"

int main(int argc, char** argv) {
  using namespace novark::viewer;
  const std::string mode = argc > 1 ? argv[1] : "stay";
  novark::qt_support::SetMessageBoxHandler([](QWidget*, const QString& text) {
    std::printf("message: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
  });
  novark::qt_support::ProgramHooks hooks;
  hooks.shown = [mode](QWidget& form) {
    std::printf("shown\n");
    std::fflush(stdout);
    if (mode == "button1") {
      QTimer::singleShot(0, &form, [&form] { form.findChild<QPushButton*>("Button1")->click(); });
    } else if (mode == "close") {
      QTimer::singleShot(0, &form, [&form] { form.close(); });
    } else if (mode == "minimize") {
      form.showMinimized();
    } else if (mode == "throw") {
      throw std::runtime_error("probe failure");
    }
  };
  hooks.raised = [](QWidget& form) {
    std::printf("raised %s\n", form.isMinimized() ? "minimized" : "normal");
    std::fflush(stdout);
  };
  const int status = RunNovark(1, argv, hooks);
  std::printf("exit %d\n", status);
  return status;
}
