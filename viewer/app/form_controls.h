// Two Qt controls that raise the events the viewer's form needs and Qt lacks.
//
//   EditBox   (Edit1)      keyDown(code) for every key pressed in it, before
//                          the box handles the key, with the key's Windows
//                          virtual-key code (Enter 13, Up 0x26, Down 0x28,
//                          ...). The key still reaches the box afterwards.
//   ComboBox  (ComboBox1)  dropDown() when the user opens the list, before it
//                          shows.
//   MemoBox   (Memo1)      copies (Ctrl+C, the copy button, dragging) its
//                          selection as plain text only, one line per line.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class QKeyEvent;

namespace novark::viewer {

// The Windows virtual-key code of a Qt key event; 0 for keys that have none.
int VirtualKeyCode(const QKeyEvent& event);

class EditBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;

 signals:
  void keyDown(int code);

 protected:
  bool event(QEvent* event) override;
};

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  void showPopup() override;

 signals:
  void dropDown();
};

class MemoBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace novark::viewer
