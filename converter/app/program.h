// novarkgen from the created application to its exit status.
//
// RunConverterProgram creates the form (whose creation runs FormCreate, so a
// box about the output file comes before the window), shows it and runs the
// event loop until the window is closed (qt-support/window_program.h). An
// exception that escapes is shown in a message box with its text (empty for
// anything but a std::exception). The result is always 0.
#pragma once

#include "qt-support/exception_guard.h"
#include "qt-support/window_program.h"

namespace novark::converter {

int RunConverterProgram(qt_support::GuardedApplication& application);

}  // namespace novark::converter
