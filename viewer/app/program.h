// The novark program from start to end, for main() and for the start-up tests.
//
// RunNovark takes the single-instance guard "DoubleOpenChk" (another copy
// running: return 1 at once, nothing created, nothing shown), starts the Qt
// application, creates Form1 and runs FormCreate on the record file that
// LocateDataFile finds (data_file_location.h: the working folder, the user's
// data folder, the packaged file; none: its message has been shown, return
// 1), shows the window and runs
// the event loop until the window closes (FormClose), and returns 0. An
// exception that escapes is shown in a message box with its text, and the
// result is 0. The guard is released when RunNovark returns.
#pragma once

#include <functional>

namespace novark::viewer {

class TForm1;

struct ProgramHooks {
  // Called once the window has been shown, before the event loop runs.
  std::function<void(TForm1&)> shown;
};

int RunNovark(int argc, char** argv, const ProgramHooks& hooks = {});

}  // namespace novark::viewer
