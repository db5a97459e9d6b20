// Waiting in a test for a program's window: while a ShownWindow lives, the
// first time a top-level widget named `name` is shown, `then` runs with it,
// from the event loop (the show has completed by then, and the program's
// event loop, or a box's, is running).
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace novark::testing {

class ShownWindow : public QObject {
 public:
  ShownWindow(QString name, std::function<void(QWidget& window)> then);
  ~ShownWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString name_;
  std::function<void(QWidget&)> then_;
  bool seen_ = false;
};

}  // namespace novark::testing
