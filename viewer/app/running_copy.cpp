#include "viewer/app/running_copy.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "common/file_path.h"
#include "viewer/app/instance_guard.h"

namespace novark::viewer {
namespace {

constexpr int kWaitMs = 2000;

}  // namespace

QString RunningCopySocketPath(std::string_view name) {
  return QString::fromStdString(JoinPath(InstanceGuard::Folder(), std::string(name) + ".socket"));
}

void BringToFront(QWidget& window) {
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
  window.raise();
  window.activateWindow();
}

RunningCopyServer::RunningCopyServer(const QString& path, QWidget* window)
    : server_(new QLocalServer(this)), window_(window) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // The guard is ours, so a socket left there belongs to a copy that has
  // gone without cleaning up.
  QLocalServer::removeServer(path);
  if (!server_->listen(path)) return;
  connect(server_, &QLocalServer::newConnection, this, &RunningCopyServer::Answer);
}

RunningCopyServer::~RunningCopyServer() {
  server_->close();  // removes the socket file
}

void RunningCopyServer::Answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->disconnectFromServer();
    socket->deleteLater();
    if (window_ == nullptr) continue;
    BringToFront(*window_);
  }
}

bool AskRunningCopyToShow(const QString& path) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write("show\n");
  socket.waitForBytesWritten(kWaitMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWaitMs);
  return true;
}

}  // namespace novark::viewer
