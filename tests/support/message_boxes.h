// Message boxes in the window tests: while a MessageBoxes lives, every
// QMessageBox the application shows is recorded and closed at once, as if OK
// had been clicked, so that no test waits on a modal box. It watches the
// application's events only: the programs show their real boxes, through
// the same code as in use.
//
// A QApplication must exist before a MessageBoxes is made. `inspect`, when
// set, sees each box while it is on screen, before it is closed.
#pragma once

#include <QFont>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMessageBox;
class QWidget;

namespace novark::testing {

// One box as it was shown.
struct ShownBox {
  QString text;
  QString title;
  QWidget* parent = nullptr;
  bool other_window_visible = false;  // was another top-level window on screen?
  bool busy_cursor = false;           // was an override cursor set?
  QFont font;                         // the font of the box's text
};

class MessageBoxes : public QObject {
 public:
  MessageBoxes();
  ~MessageBoxes() override;
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  const std::vector<ShownBox>& shown() const { return shown_; }
  QStringList texts() const;

  std::function<void(QMessageBox& box)> inspect;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<ShownBox> shown_;
};

}  // namespace novark::testing
