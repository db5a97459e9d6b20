// The modal message box of both windows, behind one replaceable handler.
//
// ShowMessageBox shows one text in a modal box with an OK button, titled with
// the application's display name, and returns once the user has closed it.
// The text is plain text, never rich text. The box is at least as wide as
// its title needs in a window manager's title bar, so that neither the title
// nor the text is cut, whatever the scale or font size.
//
// Tests replace the box with SetMessageBoxHandler: they record the texts and
// go on without a modal loop waiting for a click.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace novark::qt_support {

// parent: the window the box belongs to, or null while no window is shown.
using MessageBoxHandler = std::function<void(QWidget* parent, const QString& text)>;

// Shows `text` through the current handler, or in the real box when none is set.
void ShowMessageBox(QWidget* parent, const QString& text);

// The real box, run modally.
void ShowModalMessageBox(QWidget* parent, const QString& text);

// Makes `handler` current and returns the one it replaces (empty while the
// real box was in place). An empty handler puts the real box back.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The width a box needs so that the window manager can show `title` whole in
// its title bar beside the icon and the buttons, in the box's font.
int TitleBarWidth(const QWidget& box, const QString& title);

}  // namespace novark::qt_support
