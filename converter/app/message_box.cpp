#include "converter/app/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace novark::converter {
namespace {

MessageBoxFunction& CurrentFunction() {
  static MessageBoxFunction function = ShowModalMessageBox;
  return function;
}

}  // namespace

void ShowMessageBox(QWidget* parent, const QString& text) {
  CurrentFunction()(parent, text);
}

void ShowModalMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  if (!function) function = ShowModalMessageBox;
  return std::exchange(CurrentFunction(), std::move(function));
}

}  // namespace novark::converter
