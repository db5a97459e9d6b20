// Enter presses a push button. Qt presses a focused button with Space only
// (Enter only for a dialog's default button); in both windows Return and the
// keypad's Enter press the focused button as well, as people expect of a
// desktop window. Auto-repeated keys press nothing.
#pragma once

class QAbstractButton;

namespace novark::qt_support {

// From now on Return and Enter pressed while `button` has the focus click it
// (when it is enabled), with any modifiers held.
void PressOnEnter(QAbstractButton* button);

}  // namespace novark::qt_support
