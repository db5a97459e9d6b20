// Qt's own texts in the user's language: the edit boxes' context menus, the
// standard buttons, the file chooser. Both programs' texts are Japanese, so
// under a Japanese locale Qt's must be too.
#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

namespace novark::qt_support {

// Loads Qt's translation of its own texts (qtbase_<language>.qm from Qt's
// translations folder) for `locale` and installs it in `application`, which
// owns it. Returns it; null when none was found, and Qt's texts stay English.
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);

}  // namespace novark::qt_support
