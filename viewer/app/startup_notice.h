// The end of a start from the desktop menu that ends in a second copy.
//
// novark.desktop asks for startup notification (StartupNotify): the
// launcher shows a busy pointer until the program's window appears. A
// second copy shows no window of its own (it brings the running one to the
// front and ends), so it ends the notification itself: on X11, with the
// "remove" message of the startup-notification protocol for the
// DESKTOP_STARTUP_ID it was started with. Without that variable, or without
// an X display, there is nothing to do.
#pragma once

namespace novark::viewer {

// True when a remove message was sent.
bool EndStartupNotice();

}  // namespace novark::viewer
