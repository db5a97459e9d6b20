// The modal message box of both windows.
//
// ShowMessageBox shows one text in a modal box with an OK button, titled with
// the application's display name, and returns once the user has closed it.
// The text is plain text, never rich text, shown as ShownText shows it
// (control characters as their pictures; a box's Ctrl+C copies that), in the
// font of the window the box belongs to (the form's), or the application's
// while no window is shown. The box is at least as wide as its title needs in
// a window manager's title bar, so that neither the title nor the text is
// cut, whatever the scale or font size.
#pragma once

#include <QString>

class QWidget;

namespace novark::qt_support {

// parent: the window the box belongs to, or null while no window is shown.
void ShowMessageBox(QWidget* parent, const QString& text);

// The width a box needs so that the window manager can show `title` whole in
// its title bar beside the icon and the buttons, in the box's font.
int TitleBarWidth(const QWidget& box, const QString& title);

}  // namespace novark::qt_support
