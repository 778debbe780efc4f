/*
 * Shows an information text with a link and a check box in a modal window and answers whether the
 * box was ticked at the end. ShowFormDialog fills a new FormDialog, picks the layout and blocks in
 * exec; the answer comes back through the global DialogChecked, which Form_Unload writes. The
 * button, Enter and Esc go through Unload and the window frame through closeEvent, with unloaded_
 * letting Form_Unload run once. Ui().SideWindowOpenFlag is set from construction until that
 * unloading.
 */
#include "controls/form_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Bgr;

constexpr uint32_t kBackColor = 0x373328;
constexpr uint32_t kTextColor = 0xECFBFF;
constexpr uint32_t kLinkColor = 0xFFC878;
constexpr uint32_t kBoxColor = 0x242424;

// The two layouts, in pixels: the window, where the link, the check box and the button stand.
struct Layout {
  int width, height, linkTop, checkTop, buttonTop, buttonLeft;
};
constexpr Layout kShort{350, 206, 94, 112, 133, 272};
// The long text box ends at 34 + 420 = 454, just above the link at 460; a change to one has to
// respect the other.
constexpr Layout kLong{800, 572, 460, 475, 490, 726};
constexpr int kMargin = 10;
constexpr int kButtonWidth = 70, kButtonHeight = 28;

QFont DialogFont(double points, bool bold) {
  QFont font(QStringLiteral("Carlito"));  // the metric twin of Calibri
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Changes one role in a copy of the widget's palette, so roles set by earlier calls stay.
void Colour(QWidget* w, QPalette::ColorRole role, uint32_t bgr) {
  QPalette pal = w->palette();
  pal.setColor(role, Bgr(bgr));
  w->setPalette(pal);
}

QLabel* Label(QWidget* parent, double points, bool bold) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);  // texts from services, never markup
  label->setFont(DialogFont(points, bold));
  Colour(label, QPalette::WindowText, kTextColor);
  return label;
}

// Places what both layouts share; LabelInfo[1] and TextCont serve one layout each and get their
// place in the constructor. The check box ends a margin before the button: in the short layout at
// 10 + 252 = 262, with the button at 272.
void Place(FormDialog& form, const Layout& l) {
  form.setFixedSize(l.width, l.height);
  form.LabelInfo[0]->setGeometry(kMargin, 6, l.width - 2 * kMargin, 24);
  form.LabelLink->setGeometry(kMargin, l.linkTop, l.width - 2 * kMargin, 16);
  form.Check1->setGeometry(kMargin, l.checkTop, l.buttonLeft - 2 * kMargin, 20);
  form.CommandOK->setGeometry(l.buttonLeft, l.buttonTop, kButtonWidth, kButtonHeight);
}

}  // namespace

FormDialog::FormDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormDialog"));
  setAutoFillBackground(true);
  Colour(this, QPalette::Window, kBackColor);

  LabelInfo[0] = Label(this, 11, true);
  LabelInfo[1] = Label(this, 9.75, false);
  LabelInfo[1]->setWordWrap(true);
  LabelInfo[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelInfo[1]->setGeometry(kMargin, 34, kShort.width - 2 * kMargin, 56);

  TextCont = new QPlainTextEdit(this);
  TextCont->setReadOnly(true);
  TextCont->setFont(DialogFont(9.75, false));
  TextCont->setGeometry(2, 34, 796, 420);
  TextCont->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  TextCont->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Colour(TextCont, QPalette::Base, kBoxColor);
  Colour(TextCont, QPalette::Text, kTextColor);
  Colour(TextCont, QPalette::Window, kBackColor);
  Colour(TextCont, QPalette::Button, kBackColor);
  TextCont->hide();

  LabelLink = Label(this, 9.75, false);
  QFont underlined = LabelLink->font();
  underlined.setUnderline(true);
  LabelLink->setFont(underlined);
  Colour(LabelLink, QPalette::WindowText, kLinkColor);
  LabelLink->setCursor(Qt::PointingHandCursor);
  // QLabel has no signal for a plain click, so eventFilter watches for the mouse release.
  LabelLink->installEventFilter(this);
  LabelLinkUrl = new QLabel(this);
  LabelLinkUrl->setTextFormat(Qt::PlainText);
  LabelLinkUrl->hide();

  Check1 = new QCheckBox(this);
  Check1->setFont(DialogFont(9.75, false));
  Colour(Check1, QPalette::WindowText, kTextColor);
  // clicked comes from the user and not from setChecked, so a state set in code reaches the button
  // caption through showEvent instead.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });

  CommandOK = new QPushButton(this);
  CommandOK->setFont(DialogFont(9.75, true));
  CommandOK->setAutoDefault(false);
  CommandOK->setFocusPolicy(Qt::NoFocus);  // Enter and Esc stay with the window
  Colour(CommandOK, QPalette::Button, kBoxColor);
  Colour(CommandOK, QPalette::ButtonText, kTextColor);
  connect(CommandOK, &QPushButton::clicked, this, [this] { CommandOK_Click(); });

  Place(*this, kShort);
  Form_Load();
}

// Called at the end of the constructor. Changing a window flag hides a window already on screen,
// so this has to happen before the first show.
void FormDialog::Form_Load() {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Ui().SideWindowOpenFlag = true;
}

void FormDialog::Form_Activate() { ShowButtonCaption(); }

void FormDialog::Check1_Click() { ShowButtonCaption(); }

void FormDialog::CommandOK_Click() { Unload(); }

// Esc clears the box before Unload because Form_Unload copies its state to DialogChecked; in the
// other order a ticked box would answer true. Enter keeps the box as it is.
void FormDialog::Form_KeyDown(int keyCode) {
  if (keyCode == 27) {
    Check1->setChecked(false);
    Unload();
  } else if (keyCode == 13) {
    CommandOK_Click();
  }
}

void FormDialog::LabelLink_Click() {
  // Three characters or fewer are no address; OpenUrl opens http and https addresses only.
  if (LabelLinkUrl->text().size() > 3) OpenUrl(LabelLinkUrl->text().toStdString());
}

void FormDialog::Form_Unload() {
  Ui().SideWindowOpenFlag = false;
  DialogChecked = Check1->isChecked();
}

void FormDialog::ShowButtonCaption() {
  CommandOK->setText(QString::fromStdString(Check1->isChecked() ? InterfaceTexts().GetOr("ok", "OK")
                                                                : InterfaceTexts().GetOr("no", "NO")));
}

// unloaded_ is set first, so a close event that follows does not unload again. The result code 0
// is not used; ShowFormDialog returns DialogChecked.
void FormDialog::Unload() {
  if (!unloaded_) {
    unloaded_ = true;
    Form_Unload();
  }
  done(0);
}

void FormDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

// Esc and Enter are not passed on, since QDialog would turn Esc into reject, which neither clears
// the box nor runs Form_Unload.
void FormDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: Form_KeyDown(27); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Form_KeyDown(13); break;
    default: QDialog::keyPressEvent(event);
  }
}

// Closing by the window frame arrives here. Unlike Esc it leaves the box alone, so a ticked box
// answers true.
void FormDialog::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    Form_Unload();
  }
  QDialog::closeEvent(event);
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid for mouse events only. The release is not
  // consumed and still reaches the label.
  if (watched == LabelLink && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    LabelLink_Click();
  return QDialog::eventFilter(watched, event);
}

bool ShowFormDialog(const std::string& caption, const std::string& subtitle,
                    const std::string& text, const std::string& linkCaption,
                    const std::string& linkAddress, const std::string& checkCaption,
                    bool longLayout, bool initiallyChecked, QWidget* owner) {
  DialogChecked = initiallyChecked;
  FormDialog form(owner ? owner : QApplication::activeWindow());
  form.setWindowTitle(QString::fromStdString(caption));
  form.LabelInfo[0]->setText(QString::fromStdString(subtitle));
  form.LabelLink->setText(QString::fromStdString(linkCaption));
  form.LabelLinkUrl->setText(QString::fromStdString(linkAddress));
  form.Check1->setText(QString::fromStdString(checkCaption));
  form.Check1->setChecked(initiallyChecked);
  // Hidden but still ticked, the box gives the caption OK and the answer true unless Esc clears
  // it.
  form.Check1->setVisible(!initiallyChecked);
  if (longLayout) {
    // The constructor placed the controls for the short layout, so the long one has to move them
    // and resize the window.
    Place(form, kLong);
    form.TextCont->setPlainText(QString::fromStdString(text));
    form.TextCont->show();
    form.LabelInfo[1]->hide();
  } else {
    Place(form, kShort);
    form.LabelInfo[1]->setText(QString::fromStdString(text));
    form.TextCont->hide();
  }
  // Blocks until the window closes; by then Form_Unload has replaced the initial value of
  // DialogChecked.
  form.exec();
  return DialogChecked;
}

}  // namespace tb
