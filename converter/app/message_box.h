// The modal message box of novarkgen, behind one replaceable function.
//
// ShowMessageBox shows one text in a modal box with an OK button and returns
// when the user has closed it. Every box of the program goes through it: the
// form's messages and the text of an escaped exception. The text is shown as
// plain text, never as rich text.
//
// Tests swap the box for a function of their own with SetMessageBoxFunction,
// so that they can read the texts without a modal loop waiting for a click.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace novark::converter {

// parent: the window the box belongs to, or null while no window is shown.
using MessageBoxFunction = std::function<void(QWidget* parent, const QString& text)>;

// Shows `text` through the current message-box function.
void ShowMessageBox(QWidget* parent, const QString& text);

// The real box: a QMessageBox titled with the application's name, run modally.
void ShowModalMessageBox(QWidget* parent, const QString& text);

// Makes `function` the current message-box function and returns the one it
// replaces. An empty function restores ShowModalMessageBox.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

}  // namespace novark::converter
