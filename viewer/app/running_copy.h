// How a second copy of novark brings the running one to the front.
//
// The running copy, which holds the single-instance guard, listens on a local
// socket "<name>.socket" in the guard's folder (instance_guard.h), which only
// the user can reach. A second copy, refused by the guard, connects to it and
// ends; the running copy then restores its window if it was minimised, raises
// it and activates it. The guard alone decides which copy runs: the socket
// only carries the request.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string_view>

class QLocalServer;
class QWidget;

namespace novark::viewer {

// The socket for the guard `name` in this environment.
QString RunningCopySocketPath(std::string_view name);

// Restores, raises and activates `window`.
void BringToFront(QWidget& window);

// In the running copy: brings `window` to the front for every copy that
// connects.
class RunningCopyServer : public QObject {
  Q_OBJECT
 public:
  RunningCopyServer(const QString& path, QWidget* window);
  ~RunningCopyServer() override;

 private:
  void Answer();

  QLocalServer* server_;
  QPointer<QWidget> window_;
};

// In a second copy (a QCoreApplication will do): asks the running copy to come
// to the front. False when no copy answered within a second or two.
bool AskRunningCopyToShow(const QString& path);

}  // namespace novark::viewer
