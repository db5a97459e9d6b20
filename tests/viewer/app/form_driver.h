// Driving the real viewer window in tests and in the screenshot tool: a
// record file converted from a postal-code list, and the user's actions on
// the form's widgets, found by their object names.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QWidget;

namespace novark::viewer {

class EnglishAddressDialog;
class TForm1;

// Converts the postal-code list at `ken_all` into "NOVARK2.CSV" (the name the
// converter writes) in a new temporary directory, and returns the directory.
// Returns an empty string when the conversion did not complete.
std::string ConvertIntoTempDir(const std::string& ken_all);
// The same for a few KEN_ALL.CSV lines given in UTF-8.
std::string ConvertLinesIntoTempDir(const QStringList& ken_all_lines);

// The user's actions.
void ClickWidget(TForm1& form, const char* name);
// Opens ComboBox1's list (OnDropDown), moves to item `index` and presses
// Enter in the list, as a user picking an item with the keyboard.
void PickComboItem(TForm1& form, int index);
// Types the text into Edit1 (or `widget`) one key at a time.
void TypeInEdit1(TForm1& form, const QString& text);
void TypeInto(QWidget* widget, const QString& text);
void PressInEdit1(TForm1& form, int qt_key);

// Right-clicks the record panel and picks 英語の住所を作る…; the dialog, or
// null when none opened.
EnglishAddressDialog* OpenEnglishAddress(TForm1& form);

QString Caption(TForm1& form, const char* label_name);

}  // namespace novark::viewer
