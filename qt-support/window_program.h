// The program entry of both windows: from the created application to the
// exit status.
//
// RunWindowProgram creates the window with `create` (which runs the form's
// FormCreate; a box shown there comes before the window). A null window means
// that the program must not open (its message has been shown): the result is
// 1. Otherwise the window is shown and the event loop runs until the window
// is closed; the result is 0. An exception that escapes the creation or the
// loop is shown in a message box with its text (exception_guard.h) once the
// window is gone, and the result is 0.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "qt-support/exception_guard.h"

namespace novark::qt_support {

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

int RunWindowProgram(GuardedApplication& application, const WindowFactory& create);

}  // namespace novark::qt_support
