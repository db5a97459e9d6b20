// ComboBox1 in the kanji mode: a picker of the 47 prefectures that a desktop
// user can drive from the keyboard.
//
// While `active` says the kanji mode is on, the picker serves the combo:
//   - Typing (Typed, from the field's textEdited) completes to the first
//     prefecture of the list that begins with the text, with the completed
//     part selected; a deletion is not completed again, so Backspace takes a
//     completion away. Typing moves no focus and adds no item.
//   - Text that is no beginning of a name may be a reading (とうきょう,
//     トウキョウ, tokyo: prefecture_reading.h); the prefecture it reads as is
//     shown under the field, and "一致する都道府県がありません" when it
//     reads as none.
//   - Enter accepts the prefecture the field names, completes to or reads
//     as: chosen (index, move_focus true). Text that names no prefecture
//     stays, selected, with "一致する都道府県がありません" under the field
//     and a beep; the focus stays.
//   - Up and Down with the list closed step to the previous or next
//     prefecture (chosen, move_focus false) and keep the focus in the field,
//     the field's text selected; Alt+Down still opens the list.
//   - Leaving the field (not for its own list) accepts what it completed to,
//     the focus going its way; text of no prefecture gives way to the
//     selected prefecture again.
// Picking from the open list is the combo's own pick (QComboBox::activated),
// which the form handles as in every mode.
//
// The picker changes the combo's selection and field only through ComboBox
// (form_controls.h), and says what the user chose through `chosen`; the form
// turns that into the viewer's OnClick and OnChange.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace novark::viewer {

class ComboBox;

class PrefecturePicker : public QObject {
  Q_OBJECT
 public:
  PrefecturePicker(ComboBox* combo, std::function<bool()> active);

  // The user's text in the field, as typed (QLineEdit::textEdited).
  void Typed(const QString& text);
  // The program has set the field or the user picked from the list: what was
  // typed no longer counts.
  void Forget() { typed_text_.clear(); }

 signals:
  // The user chose prefecture `index` (already selected in the combo).
  // move_focus: Enter, after which the focus belongs in Edit1.
  void chosen(int index, bool move_focus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The prefecture the field's text names, completes to or reads as, or -1.
  int PrefectureOfField() const;
  // Says under the field what the text reads as (empty: nothing to say).
  void Tell(const QString& text);
  void Step(int delta);
  void Accept(bool move_focus);
  void Choose(int index, bool move_focus);

  ComboBox* combo_;
  std::function<bool()> active_;
  // The field as the user's typing last left it, completion included; empty
  // once the program has set the field.
  QString typed_text_;
};

}  // namespace novark::viewer
