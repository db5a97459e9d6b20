#include "viewer/app/program.h"

#include <QApplication>
#include <QIcon>
#include <exception>

#include "viewer/app/form1.h"
#include "viewer/app/instance_guard.h"
#include "viewer/app/message_box.h"
#include "viewer/core/data_file.h"
#include "viewer/core/data_file_location.h"
#include "viewer/core/texts.h"

namespace novark::viewer {

int RunNovark(int argc, char** argv, const ProgramHooks& hooks) {
  const InstanceGuard guard(texts::kMutexName);
  if (guard.state() == InstanceGuard::State::kHeldElsewhere) return 1;

  QApplication app(argc, argv);
  QApplication::setApplicationName("novark");
  QApplication::setWindowIcon(QIcon(":/novark/novark.png"));
  try {
    TForm1 Form1;
    if (!Form1.Create(LocateDataFile(DefaultDataFileFolders()).path)) return 1;
    Form1.show();
    if (hooks.shown) hooks.shown(Form1);
    app.exec();
  } catch (const std::exception& error) {
    ShowMessageBox(nullptr, QString::fromLocal8Bit(error.what()));
  }
  return 0;
}

}  // namespace novark::viewer
