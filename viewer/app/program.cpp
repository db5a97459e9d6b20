#include "viewer/app/program.h"

#include <QCoreApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "common/user_folders.h"
#include "qt-support/exception_guard.h"
#include "qt-support/message_box.h"
#include "qt-support/sjis_text.h"
#include "viewer/app/form1.h"
#include "viewer/app/instance_guard.h"
#include "viewer/app/running_copy.h"
#include "viewer/core/data_file_location.h"
#include "viewer/core/texts.h"

namespace novark::viewer {

int RunNovark(int argc, char** argv) {
  const InstanceGuard guard(texts::kMutexName);
  const QString socket_path = RunningCopySocketPath(texts::kMutexName);
  if (guard.state() == InstanceGuard::State::kHeldElsewhere) {
    {
      const QCoreApplication app(argc, argv);
      if (AskRunningCopyToShow(socket_path)) return 1;
    }
    // No answer (no socket for so deep a folder, a copy still starting): the
    // user is told, never left with nothing happening.
    qt_support::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("novark");
    const std::string text(texts::kAlreadyRunning);
    std::fprintf(stderr, "novark: %s\n", text.c_str());
    qt_support::ShowMessageBox(nullptr, qt_support::FromUtf8(text));
    return 1;
  }

  qt_support::GuardedApplication app(argc, argv);
  QApplication::setApplicationName("novark");
  QApplication::setWindowIcon(QIcon(":/novark/novark.png"));
  if (guard.state() == InstanceGuard::State::kRefused) {
    std::fprintf(stderr, "novark: %s\n", guard.problem().c_str());
    qt_support::ShowMessageBox(nullptr, QString::fromStdString(guard.problem()));
    return 1;
  }

  std::optional<RunningCopyServer> server;
  return qt_support::RunWindowProgram(app, [&]() -> std::unique_ptr<QWidget> {
    auto form = std::make_unique<TForm1>();
    const DataFileLocation location = LocateDataFile(DefaultDataFileFolders());
    if (!form->Create(location.path)) return nullptr;
    // Said once the window shows: which of several case variants written at
    // the same time is searched, and whose file it is when it is another
    // user's.
    auto tell = [f = form.get()](const QString& text) {
      QTimer::singleShot(0, f, [f, text] { qt_support::ShowMessageBox(f, text); });
    };
    if (location.ambiguous) {
      tell(qt_support::FromUtf8(texts::kDataFileAmbiguous) + QString::fromLocal8Bit(location.path));
    }
    if (location.other_owner) {
      tell(qt_support::FromUtf8(texts::kDataFileOfOtherUser) +
           QString::fromLocal8Bit(UserName(*location.other_owner)) +
           qt_support::FromUtf8(texts::kDataFileOfOtherUserEnd) +
           QString::fromLocal8Bit(location.path));
    }
    if (guard.state() == InstanceGuard::State::kAcquired) {
      server.emplace(socket_path, form.get());
    }
    return form;
  });
}

}  // namespace novark::viewer
