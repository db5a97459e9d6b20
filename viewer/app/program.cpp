#include "viewer/app/program.h"

#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <memory>
#include <optional>

#include "qt-support/exception_guard.h"
#include "qt-support/message_box.h"
#include "viewer/app/form1.h"
#include "viewer/app/instance_guard.h"
#include "viewer/app/running_copy.h"
#include "viewer/core/data_file.h"
#include "viewer/core/texts.h"

namespace novark::viewer {

int RunNovark(int argc, char** argv, const qt_support::ProgramHooks& hooks) {
  const InstanceGuard guard(texts::kMutexName);
  const QString socket_path = RunningCopySocketPath(texts::kMutexName);
  if (guard.state() == InstanceGuard::State::kHeldElsewhere) {
    const QCoreApplication app(argc, argv);
    AskRunningCopyToShow(socket_path);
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
  return qt_support::RunWindowProgram(
      app,
      [&]() -> std::unique_ptr<QWidget> {
        auto form = std::make_unique<TForm1>();
        if (!form->Create(FindDataFile("."))) return nullptr;
        if (guard.state() == InstanceGuard::State::kAcquired) {
          server.emplace(socket_path, form.get(), hooks.raised);
        }
        return form;
      },
      hooks);
}

}  // namespace novark::viewer
