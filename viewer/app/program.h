// The novark program from start to end, for main() and for the start-up tests.
//
// RunNovark takes the single-instance guard "DoubleOpenChk"
// (instance_guard.h):
//   - another copy running: asks it to come to the front (running_copy.h),
//     ends the launcher's startup notification (startup_notice.h) and
//     returns 1, nothing created, nothing shown;
//   - the guard's folder or file refused: says why on stderr and in a message
//     box, and returns 1.
// Then it starts the Qt application, creates Form1 and runs FormCreate on the
// record file that LocateDataFile finds (data_file_location.h: the working
// folder, the user's data folder, the packaged file; none: its message has
// been shown, return 1; several case variants of one time: a message says
// which one is open once the window shows), shows
// the window and runs the event loop until the window closes (FormClose), and
// returns 0 (qt-support/window_program.h). An exception that escapes is shown
// in a message box with its text, and the result is 0. The guard is released
// when RunNovark returns.
#pragma once

#include "qt-support/window_program.h"

namespace novark::viewer {

int RunNovark(int argc, char** argv);

}  // namespace novark::viewer
