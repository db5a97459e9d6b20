#include "viewer/app/running_copy.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>

#include "common/file_path.h"
#include "viewer/app/instance_guard.h"

namespace novark::viewer {
namespace {

constexpr int kWaitMs = 2000;

}  // namespace

QString RunningCopySocketPath(std::string_view name) {
  // A socket's name holds at most sizeof sun_path - 1 bytes: a folder too
  // deep for the full name gets a short one, and one too deep for that none.
  // The server is made at "<folder>/.XXXXXX/s" first (QLocalServer makes it
  // in a folder of its own to set its permissions, then renames it), so that
  // name must fit too.
  const std::string folder = InstanceGuard::Folder();
  const std::size_t made_at = JoinPath(folder, ".XXXXXX/s").size();
  for (const std::string& path :
       {JoinPath(folder, std::string(name) + ".socket"), JoinPath(folder, "s")}) {
    if (std::max(path.size(), made_at) < sizeof(sockaddr_un::sun_path)) {
      return QString::fromStdString(path);
    }
  }
  return {};
}

void BringToFront(QWidget& window) {
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
  window.raise();
  window.activateWindow();
}

RunningCopyServer::RunningCopyServer(const QString& path, QWidget* window)
    : server_(new QLocalServer(this)), window_(window) {
  if (path.isEmpty()) return;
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
  if (path.isEmpty()) return false;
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
