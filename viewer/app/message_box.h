// The viewer's modal message box, with a seam for tests.
//
// ShowMessageBox shows the text in a modal box with an OK button, titled with
// the application's name, and returns once the user has closed it. A handler
// installed with SetMessageBoxHandler replaces the box: the window tests record
// the texts that way and go on without anyone pressing OK.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace novark::viewer {

using MessageBoxHandler = std::function<void(QWidget* parent, const QString& text)>;

void ShowMessageBox(QWidget* parent, const QString& text);

// Installs `handler` (an empty one restores the real box) and returns the
// handler it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace novark::viewer
