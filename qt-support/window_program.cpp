#include "qt-support/window_program.h"

#include "qt-support/message_box.h"

namespace novark::qt_support {

int RunWindowProgram(GuardedApplication& application, const WindowFactory& create) {
  try {
    std::unique_ptr<QWidget> window = create();
    if (window == nullptr) return 1;
    window->show();
    application.Run();
  } catch (...) {
    ShowMessageBox(nullptr, ErrorText(std::current_exception()));  // the window is gone by now
  }
  return 0;
}

}  // namespace novark::qt_support
