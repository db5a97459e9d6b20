// Two Qt controls that raise the events the viewer's form needs and Qt lacks.
//
//   EditBox   (Edit1)      keyDown(code) for every key pressed in it, before
//                          the box handles the key, with the key's Windows
//                          virtual-key code (Enter 13, Up 0x26, Down 0x28,
//                          ...). The key still reaches the box afterwards.
//   ComboBox  (ComboBox1)  dropDown() when the user opens the list, before it
//                          shows. Its list has rows of the font's height and
//                          half as much again, and shows as many of them as
//                          the screen has room for above or below the box,
//                          never a row cut in half. It also keeps the selection as the viewer
//                          sees it: typing in the field deselects the item
//                          (ItemIndex -1) though Qt keeps it current.
//   MemoBox   (Memo1)      copies (Ctrl+C, the copy button, dragging) its
//                          selection as plain text only, one line per line,
//                          control bytes as their pictures (shown_text.h).
//   RecordPanel (Panel1)   menuRequested(at) for Shift+F10 and the Menu key
//                          while it has the focus (at: its top left corner
//                          inside), as a right click raises
//                          customContextMenuRequested; it draws a focus frame
//                          while it has the focus.
#pragma once

#include <QComboBox>
#include <QFrame>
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
  explicit ComboBox(QWidget* parent = nullptr);
  void showPopup() override;
  // The height of a row of the list.
  int RowHeight() const;

  // The selected item as the viewer sees it: -1 while the user's typing
  // stands in the field.
  int ItemIndex() const { return typed_ ? -1 : currentIndex(); }
  // The item last selected by a pick or by the program, whatever the field
  // shows now; -1 for none.
  int selected() const { return selected_; }
  bool typed() const { return typed_; }
  // The user has typed in the field.
  void MarkTyped() { typed_ = true; }
  // The program selects `index` (-1: none); raises nothing.
  void Select(int index);
  // The program sets the field's text; raises nothing. The field counts as
  // typed unless the text is the current item's.
  void SetFieldText(const QString& text);
  // The field shows the selected item again, and nothing counts as typed.
  void ShowSelected();
  // The user picked `index`. True when that changes the selection the viewer
  // sees (a pick after typing always does).
  bool Pick(int index);
  // No items, no text, nothing selected; raises nothing.
  void ClearAll();
  // Appends an item, leaving the selection and the field as they were.
  void AddItemKeepingSelection(const QString& text);

 signals:
  void dropDown();

 private:
  bool typed_ = false;
  int selected_ = -1;
};

class RecordPanel : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;

 signals:
  void menuRequested(const QPoint& at);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

class MemoBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace novark::viewer
