// novarkgen from the created application to its exit status.
//
// RunConverterProgram creates the form Form1 (whose creation runs FormCreate,
// so a box about the output file comes before the window), shows it and runs
// the event loop until the window is closed. An exception that escapes the
// loop, or the form's creation, is shown in a message box with its text
// (empty for anything but a std::exception). The result is always 0.
#pragma once

#include "converter/app/application_guard.h"

namespace novark::converter {

class TForm1;

// The form while RunConverterProgram runs it; null before and after.
extern TForm1* Form1;

int RunConverterProgram(GuardedApplication& application);

}  // namespace novark::converter
