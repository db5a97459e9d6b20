#include "viewer/app/english_address_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "address/address_parser.h"
#include "address/english_address.h"
#include "qt-support/enter_key.h"
#include "qt-support/form_font.h"
#include "qt-support/shown_text.h"
#include "qt-support/sjis_text.h"
#include "viewer/core/texts.h"

namespace novark::viewer {
namespace {

// The fixed layout: a column of labels, a column of the forms' names for the
// fields, the fields, and their copy buttons.
constexpr int kWidth = 600;
constexpr int kHeight = 408;
constexpr int kMargin = 12;
constexpr int kNameLeft = 100;   // the forms' names
constexpr int kFieldLeft = 212;  // the fields (the line from kNameLeft)
constexpr int kCopyLeft = 516;
constexpr int kCopyWidth = 72;
constexpr int kRowHeight = 24;
constexpr int kFirstFieldTop = 96;
constexpr int kRowStep = 30;
constexpr int kLineHeight = 42;  // two rows of text

const QColor kErrorColour(192, 0, 0);
const QColor kWarningColour(144, 80, 0);
const QColor kNameColour(96, 96, 96);

QString Utf8(std::string_view utf8) {
  return qt_support::FromUtf8(utf8);
}

// Control characters as blanks: a pasted address of several lines reads as
// one, and nothing but text reaches the clipboard.
QString Blanked(QString text) {
  for (QChar& c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  }
  return text;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

}  // namespace

EnglishAddressDialog::EnglishAddressDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("EnglishAddressDialog");
  setWindowTitle(Utf8(texts::kEnglishCaption));
  setFont(qt_support::FormFont(texts::kFontName, 12));
  setFixedSize(kWidth, kHeight);
  BuildControls();
}

EnglishAddressDialog::~EnglishAddressDialog() {
  // The widgets go after this object's members: nothing they raise while
  // they are destroyed may reach it.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void EnglishAddressDialog::BuildControls() {
  auto make_label = [this](std::string_view text, int left, int top, int width) {
    auto* label = new QLabel(Utf8(text), this);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, kRowHeight);
    return label;
  };
  auto make_button = [this](const QString& name, std::string_view text, int top) {
    auto* button = new QPushButton(Utf8(text), this);
    button->setObjectName(name);
    button->setGeometry(kCopyLeft, top, kCopyWidth, kRowHeight + 1);
    button->setAutoDefault(false);
    qt_support::PressOnEnter(button);
    return button;
  };

  make_label(texts::kEnglishArea, kMargin, kMargin, kNameLeft - kMargin);
  area_ = make_label("", kNameLeft, kMargin, kWidth - kNameLeft - kMargin);
  area_->setObjectName("Area");
  area_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  QLabel* rest_label = make_label(texts::kEnglishRest, kMargin, 44, kFieldLeft - kMargin - 4);
  rest_label->setTextFormat(Qt::AutoText);  // the access key's underline
  rest_ = new QLineEdit(this);
  rest_->setObjectName("Rest");
  rest_->setGeometry(kFieldLeft, 44, kWidth - kFieldLeft - kMargin, kRowHeight);
  rest_->setPlaceholderText(Utf8(texts::kEnglishRestHint));
  rest_label->setBuddy(rest_);

  auto* rule = new QFrame(this);
  rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  rule->setGeometry(kMargin, 80, kWidth - 2 * kMargin, 2);

  QWidget* previous = rest_;
  for (int i = 0; i < kFieldCount; ++i) {
    // The line has two rows of its own, wrapped: it can be long.
    const int top = i == 0 ? kFirstFieldTop : kFirstFieldTop + kLineHeight + 8 + (i - 1) * kRowStep;
    QLabel* label = make_label(texts::kEnglishFields[i], kMargin, top, kNameLeft - kMargin);
    label->setTextFormat(Qt::AutoText);
    QWidget* field = nullptr;
    if (i == 0) {
      line_ = new QPlainTextEdit(this);
      line_->setGeometry(kNameLeft, top, kCopyLeft - kNameLeft - 6, kLineHeight);
      line_->setReadOnly(true);
      line_->setTabChangesFocus(true);
      line_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      line_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      field = line_;
    } else {
      SetTextColour(
          make_label(texts::kEnglishFieldNames[i], kNameLeft, top, kFieldLeft - kNameLeft),
          kNameColour);
      auto* edit = new QLineEdit(this);
      edit->setGeometry(kFieldLeft, top, kCopyLeft - kFieldLeft - 6, kRowHeight);
      edit->setReadOnly(true);
      fields_[i] = edit;
      field = edit;
    }
    field->setObjectName(QStringLiteral("Field%1").arg(i));
    label->setBuddy(field);
    copy_[i] = make_button(QStringLiteral("Copy%1").arg(i), texts::kEnglishCopy, top);
    connect(copy_[i], &QPushButton::clicked, this, [this, i] { Copy(i); });
    setTabOrder(previous, field);
    setTabOrder(field, copy_[i]);
    previous = copy_[i];
  }

  const int status_top = kFirstFieldTop + kLineHeight + 8 + (kFieldCount - 1) * kRowStep + 2;
  // A list of candidates can be long: the status scrolls.
  status_ = new QPlainTextEdit(this);
  status_->setObjectName("Status");
  status_->setReadOnly(true);
  status_->setFrameStyle(QFrame::NoFrame);
  status_->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  QPalette palette = status_->palette();
  palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
  status_->setPalette(palette);
  status_->setGeometry(kMargin, status_top, kCopyLeft - kMargin - 6, kHeight - status_top - 8);

  close_ = make_button("Close", texts::kButton1Caption, kHeight - kMargin - kRowHeight - 1);
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  setTabOrder(previous, close_);

  connect(rest_, &QLineEdit::textChanged, this, &EnglishAddressDialog::Update);
}

void EnglishAddressDialog::Open(std::shared_ptr<const address::AreaIndex> index,
                                const address::PostalArea* area) {
  index_ = std::move(index);
  prefix_ = area != nullptr ? address::KanjiAddress(*area) : std::string();
  area_->setText(area != nullptr ? qt_support::ShownText(qt_support::FromSjis(prefix_))
                                 : Utf8(texts::kEnglishNoArea));
  rest_->blockSignals(true);
  rest_->clear();
  rest_->blockSignals(false);
  Update();
  show();
  raise();
  activateWindow();
  rest_->setFocus(Qt::OtherFocusReason);
}

void EnglishAddressDialog::Update() {
  std::array<QString, kFieldCount> shown;
  const std::string rest = qt_support::ToSjis(Blanked(rest_->text()).trimmed());
  if (index_ == nullptr || (prefix_.empty() && rest.empty())) {
    ShowFields(shown);
    status_->clear();
    return;
  }
  const std::string typed =
      prefix_.empty() || address::BeginsAsWholeAddress(*index_, rest) ? rest : prefix_ + " " + rest;
  const address::ReadAddressResult read = address::ReadAddress(*index_, typed);
  QStringList notes;
  for (const std::string& warning : read.warnings)
    notes << qt_support::ShownText(qt_support::FromSjis(warning));
  if (read.outcome != address::ReadAddressResult::Outcome::kFound) {
    ShowFields(shown);
    notes << qt_support::ShownText(qt_support::FromSjis(read.error));
    SetTextColour(status_, kErrorColour);
    status_->setPlainText(notes.join('\n'));
    return;
  }
  const address::EnglishAddress english = address::MakeEnglishAddress(*index_, read);
  for (const std::string& warning : english.warnings) {
    notes << qt_support::ShownText(qt_support::FromSjis(warning));
  }
  shown = {qt_support::FromSjis(english.line),
           qt_support::FromSjis(english.address_line1),
           qt_support::FromSjis(english.address_line2),
           Utf8(english.city),
           Utf8(english.prefecture),
           Utf8(english.postal_code),
           Utf8(english.country)};
  ShowFields(shown);
  SetTextColour(status_, kWarningColour);
  status_->setPlainText(notes.join('\n'));
}

void EnglishAddressDialog::ShowFields(const std::array<QString, kFieldCount>& texts) {
  line_->setPlainText(Blanked(texts[0]));
  for (int i = 1; i < kFieldCount; ++i) {
    fields_[i]->setText(Blanked(texts[i]));
    fields_[i]->setCursorPosition(0);  // a long field shows its beginning
  }
  for (int i = 0; i < kFieldCount; ++i) copy_[i]->setEnabled(!texts[i].isEmpty());
}

void EnglishAddressDialog::Copy(int field) {
  const QString text = Blanked(field == 0 ? line_->toPlainText() : fields_[field]->text());
  if (text.isEmpty()) return;
  qt_support::CopyPlainText(text);
}

}  // namespace novark::viewer
