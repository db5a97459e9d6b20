// novark as the start-up tests run it: the same program (RunNovark), watched
// from outside through the application's events. Its message boxes are
// written to stdout ("message: TEXT") and closed instead of waiting for OK;
// "shown" is written once the window is up, and then, by the first argument:
//   stay     keep running until killed
//   minimize minimise the window and keep running until killed
//   button1  press Button1
//   close    close the window as the title bar's close button does
//   throw    throw an exception
// and "exit N" written with the status before it ends. When a second copy
// brings the window to the front, "raised normal" (or "raised minimized") is
// written.
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "viewer/app/program.h"

namespace {

std::string mode = "stay";

void Say(const char* format, const char* text = "") {
  std::printf(format, text);
  std::fflush(stdout);
}

// Watches every event of the application that RunNovark creates.
class Watcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        Say("message: %s\n", box->text().toUtf8().constData());
        QTimer::singleShot(0, box, &QMessageBox::accept);
      } else if (IsForm(watched) && !shown_) {
        shown_ = true;
        Say("shown\n");
        QTimer::singleShot(0, watched, [form = static_cast<QWidget*>(watched)] { Act(*form); });
      }
    } else if (event->type() == QEvent::ZOrderChange && IsForm(watched)) {
      // BringToFront raises the window last of all.
      Say("raised %s\n", static_cast<QWidget*>(watched)->isMinimized() ? "minimized" : "normal");
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool IsForm(QObject* object) {
    return object->isWidgetType() && object->objectName() == "Form1" &&
           static_cast<QWidget*>(object)->isWindow();
  }
  static void Act(QWidget& form) {
    if (mode == "button1") {
      form.findChild<QPushButton*>("Button1")->click();
    } else if (mode == "close") {
      form.close();
    } else if (mode == "minimize") {
      form.showMinimized();
    } else if (mode == "throw") {
      throw std::runtime_error("probe failure");
    }
  }
  bool shown_ = false;
};

void WatchTheApplication() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new Watcher(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchTheApplication)

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  const int status = novark::viewer::RunNovark(1, argv);
  std::printf("exit %d\n", status);
  return status;
}
