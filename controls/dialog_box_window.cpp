/*
 * Shows one modal message or input box at a time and returns the number of the chosen button,
 * counted from 1, with 0 for cancel and -1 when a box is already up. Both query calls go through
 * ShowBox, which builds the window, sizes it around the message, lays out the buttons and then
 * waits in a nested event loop. Clicks, keys and the window's close request write result and call
 * CloseBox, which ends that loop; ShowBox then reads the answer and destroys the window. The
 * layout is reckoned in twips and turned into pixels for the widgets.
 */
#include "controls/dialog_box_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Bgr;
using forms::Twips;
constexpr int kTpp = forms::kTwipsPerPixel;

// The designed layout, in twips.
constexpr int kDesignWidth = 5550;
// All of the box except the message text. With a text of h twips the message ends at 330 + h and
// the buttons start at h + 1230 - 540 - 180 = h + 510, which leaves 180 between them.
constexpr int kDesignHeight = 1230;
constexpr int kMinWidth = 3600;
constexpr int kMaxWidth = 12000;
constexpr int kMaxHeight = 720 * kTpp;
constexpr int kTitleHeight = 285;
constexpr int kMessageTop = 330;
constexpr int kInputHeight = 270;
constexpr int kButtonLeft = 195;
constexpr int kButtonTop = 600;
constexpr int kButtonWidth = 1755;
constexpr int kButtonHeight = 540;
constexpr int kGap = 20 * kTpp;  // the 20 px between buttons, around the message, below it
constexpr int kMessageLeftPx = 10;
constexpr int kButtonBottomGap = 12 * kTpp;

// Timer1_Timer compares backColor with these two by value to flip between them, so they have to
// stay different from each other.
constexpr uint32_t kBoxColor = 0x373328;
constexpr uint32_t kFlashColor = 0x4A4535;
constexpr uint32_t kTitleColor = 0x0C0CBA;
constexpr uint32_t kTitleTextColor = 0xF9FFFF;
constexpr uint32_t kMessageTextColor = 0xECFBFF;
constexpr uint32_t kButtonFace = 0x242424;
constexpr uint32_t kCurrentFace = 0x0C0CBA;
constexpr uint32_t kHoverFace = 0x4EA803;
constexpr uint32_t kPressedFace = 0x404040;
constexpr uint32_t kCaptionColor = 0xF9FFFF;

constexpr int kTimerMs = 50;
constexpr int kFlashTicks = 10;

// The offscreen platform of the tests has neither window shapes nor stacking.
bool RealScreen() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

QFont BoxFont(double points, bool bold) {
  QFont font(QStringLiteral("Carlito"));  // the metric twin of Calibri
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void SetColours(QWidget* w, uint32_t background, uint32_t text, bool fill) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, Bgr(background));
  pal.setColor(QPalette::WindowText, Bgr(text));
  w->setPalette(pal);
  w->setAutoFillBackground(fill);
}

// Message line ends (CR LF, or a lone CR or LF) as the label's own.
QString MessageLines(const std::string& text) {
  QString s = QString::fromStdString(text);
  // CR LF goes first: if lone CRs were replaced before it, a CR LF pair would turn into two line
  // ends and show an empty line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// The window rectangle to centre on, in screen pixels. Without an owner the screen stands
// in for the application's hidden owner window.
QRect OwnerRect(void* owner) {
  // The cast cannot check the type: owner must have been a QWidget* when it became void*. A child
  // widget gives its own area on the screen, not that of its window.
  if (auto* w = static_cast<QWidget*>(owner)) {
    if (w->isWindow()) return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  }
  QWidget* active = QApplication::activeWindow();
  QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

DialogBoxButton::DialogBoxButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);  // keys stay with the box, which handles them all
  // Hover events make Qt repaint the button when the pointer enters or leaves, which is what lets
  // paintEvent switch to and from kHoverFace.
  setAttribute(Qt::WA_Hover);
  setFont(BoxFont(9, true));
}

void DialogBoxButton::SetBackColor(uint32_t bgr) {
  backColor_ = bgr;
  update();
}

void DialogBoxButton::SetCaption(const QString& caption) {
  // Kept apart from QAbstractButton's text, which would add an Alt shortcut of its own.
  caption_ = caption;
  setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  update();
}

void DialogBoxButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  uint32_t face = backColor_;
  // Pressed is tested first because a button held down by the mouse is under it as well.
  if (isDown())
    face = kPressedFace;
  else if (underMouse())
    face = kHoverFace;
  p.fillRect(rect(), Bgr(face));
  p.setPen(Bgr(kCaptionColor));
  p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
}

DialogBoxWindow::DialogBoxWindow() = default;

DialogBoxWindow::~DialogBoxWindow() { DestroyForm(); }

int DialogBoxWindow::QueryEx(void* owner, const std::string& inText, const std::string& inTitle,
                             const std::string& pipeButtons, int defaultButton, bool flash) {
  flashing = flash;
  return ShowBox(owner, inText, pipeButtons, inTitle, defaultButton, false, "", nullptr);
}

InputAnswer DialogBoxWindow::InputQueryEx(void* owner, const std::string& inText,
                                          const std::string& inTitle,
                                          const std::string& inInputText,
                                          const std::string& pipeButtons, int defaultButton,
                                          bool flash) {
  flashing = flash;
  std::string typed;
  const int chosen =
      ShowBox(owner, inText, pipeButtons, inTitle, defaultButton, true, inInputText, &typed);
  if (chosen == -1) return {-1, "-1"};
  return {chosen, chosen == 1 ? typed : ""};
}

// Builds the window hidden, with one button as the pattern for the rest. The labels must exist
// before SetBoxSize is called, since it resizes the title and measures the message. All controls
// are children of form_, so deleting it deletes them.
void DialogBoxWindow::CreateForm() {
  form_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                 Qt::WindowStaysOnTopHint);
  form_->setWindowModality(Qt::ApplicationModal);
  form_->setFocusPolicy(Qt::StrongFocus);
  form_->installEventFilter(this);
  backColor = kBoxColor;
  ApplyBackColor();

  LabelTitle = new QLabel(form_.get());
  LabelTitle->setTextFormat(Qt::PlainText);
  LabelTitle->setAlignment(Qt::AlignCenter);
  LabelTitle->setFont(BoxFont(9.75, true));
  LabelTitle->installEventFilter(this);

  LabelMessage = new QLabel(form_.get());
  LabelMessage->setTextFormat(Qt::PlainText);
  LabelMessage->setWordWrap(true);
  LabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelMessage->setFont(BoxFont(9.75, false));
  // The label paints no background of its own, so a flash that recolours only the form shows
  // through behind the text.
  SetColours(LabelMessage, kBoxColor, kMessageTextColor, false);

  TextMessage = new QLineEdit(form_.get());
  TextMessage->setFont(BoxFont(9.75, true));
  TextMessage->setFrame(false);
  TextMessage->hide();
  TextMessage->installEventFilter(this);
  inputShown_ = false;

  auto* first = new DialogBoxButton(form_.get());
  first->setGeometry(Twips(kButtonLeft), Twips(kButtonTop), Twips(kButtonWidth),
                     Twips(kButtonHeight));
  first->SetBackColor(kButtonFace);
  QObject::connect(first, &QAbstractButton::clicked, this, [this] { DButton_Click(0); });
  DButton.assign(1, first);

  Timer1 = new QTimer(form_.get());
  Timer1->setInterval(kTimerMs);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  // What every new window starts from; flashing and its counter are the box's own.
  result = 0;
  buttonCount = 0;
  acceleratorCodes.clear();
  SetBoxSize(kDesignWidth, kDesignHeight);
  designHeight = boxHeight;
  SetColours(LabelTitle, kTitleColor, kTitleTextColor, true);
  closed_ = false;
  dragging_ = false;
}

// The plain pointers are cleared because their controls die with form_. reset() empties form_
// before deleting the window, so eventFilter already passes on events sent during the deletion.
void DialogBoxWindow::DestroyForm() {
  form_.reset();
  LabelTitle = nullptr;
  LabelMessage = nullptr;
  TextMessage = nullptr;
  DButton.clear();
  Timer1 = nullptr;
  inputShown_ = false;
}

int DialogBoxWindow::ShowBox(void* owner, const std::string& inText,
                             const std::string& pipeButtons, const std::string& inTitle,
                             int defaultButton, bool input, const std::string& inInputText,
                             std::string* typed) {
  // A box on screen runs its own event loop, so code started from there can ask for another one.
  // It is refused before CreateForm could replace the open window or reset result.
  if (form_) return -1;
  CreateForm();
  const QRect ownerRect = OwnerRect(owner);

  const QString buttons = QString::fromStdString(pipeButtons);
  // Splitting an empty string would yield one empty piece; the special case gives none, so ""
  // means no captions while "|" means two empty ones.
  const QStringList pieces =
      buttons.isEmpty() ? QStringList() : buttons.split(QLatin1Char('|'), Qt::KeepEmptyParts);
  buttonCount = int(pieces.size());

  // Two buttons need 2 x 1755 + 3 x 300 = 4410 twips; one would need only 2355 and gets the
  // minimum of 3600.
  SetBoxSize(std::max(buttonCount * kButtonWidth + (buttonCount + 1) * kGap, kMinWidth),
             boxHeight);
  LabelTitle->setText(QString::fromStdString(inTitle));
  LabelMessage->setText(MessageLines(inText));
  SizeMessageLabel();
  // A single word wider than the box widens it: 500 px gives 7500 + 300 = 7800 twips, or 520 px,
  // and the label, 20 px narrower than the box, then holds the word exactly. SetBoxSize measures
  // the text anew, so the height read below fits the final width.
  if (messageWidthPx_ > Twips(boxWidth)) {
    SetBoxSize(forms::ToTwips(messageWidthPx_) + kGap, boxHeight);
  }
  if (boxWidth > kMaxWidth) SetBoxSize(kMaxWidth, boxHeight);

  const int messageHeight = forms::ToTwips(LabelMessage->height());
  int height = messageHeight + designHeight;
  if (input) {
    TextMessage->setText(QString::fromStdString(inInputText));
    TextMessage->setGeometry(LabelMessage->x(), LabelMessage->y() + LabelMessage->height() + 20,
                             LabelMessage->width(), Twips(kInputHeight));
    TextMessage->show();
    inputShown_ = true;
    TextMessage->setSelection(0, std::min<int>(999, int(TextMessage->text().size())));
    // The field starts 300 twips below a message of h twips and ends at h + 900; the buttons then
    // start at h + 1080, so the 180 twips above them are kept.
    height = messageHeight + designHeight + forms::ToTwips(TextMessage->height()) + kGap;
  }
  SetBoxSize(boxWidth, std::min(height, kMaxHeight));

  // Centred in twips once the size is final: an owner at x = 100 and 400 px wide gives 600 x 15 /
  // 2 = 4500, and a box of 3600 starts at 2700, which is 180 px.
  boxLeft = (ownerRect.left() + ownerRect.left() + ownerRect.width()) * kTpp / 2 - boxWidth / 2;
  boxTop = (ownerRect.top() + ownerRect.top() + ownerRect.height()) * kTpp / 2 - boxHeight / 2;
  form_->move(Twips(boxLeft), Twips(boxTop));

  acceleratorCodes.assign(size_t(buttonCount) + 1, 0);
  // Set before SetCurrentButton, which ignores a default outside 1 to buttonCount; Enter then
  // still has button 1 to answer with.
  currentButton = 1;
  for (int i = 1; i <= buttonCount; ++i) {
    // The first button comes from CreateForm and is there even without captions. The lambda keeps
    // i by value, so each copy reports its own index.
    if (i > 1) {
      auto* copy = new DialogBoxButton(form_.get());
      copy->setGeometry(DButton[0]->geometry());
      copy->SetBackColor(DButton[0]->BackColor());
      QObject::connect(copy, &QAbstractButton::clicked, this, [this, i] { DButton_Click(i - 1); });
      DButton.push_back(copy);
    }
    DialogBoxButton* button = DButton[size_t(i) - 1];
    button->move(button->x(), Twips(boxHeight - kButtonHeight - kButtonBottomGap));
    const QString& caption = pieces[i - 1];
    button->SetCaption(caption);
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    // A "&" at the very end has no letter after it and leaves the code at 0, which FormKeyDown
    // skips.
    if (amp >= 0 && amp + 1 < caption.size()) {
      acceleratorCodes[size_t(i) - 1] = int(caption[amp + 1].toUpper().unicode());
    }
  }
  SetCurrentButton(defaultButton);
  ArrangeButtons();

  Timer1->start();
  form_->show();
  if (RealScreen()) form_->raise();
  form_->activateWindow();
  if (inputShown_)
    TextMessage->setFocus();
  else
    form_->setFocus();
  // If the box was closed while it was being shown, loop_ was still null and CloseBox had nothing
  // to quit; entering the loop now would wait for an answer already given.
  if (!closed_) {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }

  // Copy the answer and the text out first, as DestroyForm deletes the field.
  const int chosen = result;
  if (typed && chosen == 1) *typed = TextMessage->text().toStdString();
  DestroyForm();
  return chosen;
}

void DialogBoxWindow::SetBoxSize(int widthTwips, int heightTwips) {
  boxWidth = widthTwips;
  boxHeight = heightTwips;
  const int w = Twips(boxWidth);
  const int h = Twips(boxHeight);
  form_->resize(w, h);
  LabelTitle->setGeometry(0, 0, w, Twips(kTitleHeight));
  SizeMessageLabel();
  if (RealScreen()) {
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, w - 1, h - 1), 4.5, 4.5);
    form_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
  }
}

void DialogBoxWindow::SizeMessageLabel() {
  // Word wrap with automatic height: the width is the box's, the height what the text needs;
  // a word too long for a line makes the text wider than its label.
  const int width = Twips(boxWidth) - 20;
  const QFontMetrics fm(LabelMessage->font());
  // The very tall rectangle keeps height from limiting the measurement, and the width is held to
  // at least 1. An empty message still gets the height of one line.
  const QRect need = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 24),
                                     Qt::TextWordWrap, LabelMessage->text());
  messageWidthPx_ = std::max(width, need.width());
  LabelMessage->setGeometry(kMessageLeftPx, Twips(kMessageTop), width,
                            std::max(need.height(), fm.height()));
}

void DialogBoxWindow::ApplyBackColor() {
  QPalette pal = form_->palette();
  pal.setColor(QPalette::Window, Bgr(backColor));
  form_->setPalette(pal);
  form_->setAutoFillBackground(true);
}

void DialogBoxWindow::SetCurrentButton(int n) {
  for (int i = 1; i <= buttonCount && i <= int(DButton.size()); ++i) {
    DButton[size_t(i) - 1]->SetBackColor(i == n ? kCurrentFace : kButtonFace);
  }
  // A number out of range clears the highlight but keeps the old currentButton, so with no
  // captions at all it stays 1.
  if (n >= 1 && n <= buttonCount) currentButton = n;
}

void DialogBoxWindow::ArrangeButtons() {
  if (DButton.empty()) return;
  if (buttonCount == 1) {
    DButton[0]->move(Twips(boxWidth / 2 - kButtonWidth / 2), DButton[0]->y());
    return;
  }
  int left = kGap;
  DButton[0]->move(Twips(left), DButton[0]->y());
  for (size_t i = 1; i < DButton.size(); ++i) {
    left += kButtonWidth + kGap;
    DButton[i]->move(Twips(left), DButton[i]->y());
    DButton[i]->show();
  }
}

void DialogBoxWindow::DButton_Click(int index) {
  result = index + 1;
  CloseBox();
}

// Called from inside a control's own event, so the window is only hidden here; deleting it must
// wait until the loop has ended and ShowBox goes on. closed_ makes eventFilter ignore anything
// that arrives in between.
void DialogBoxWindow::CloseBox() {
  closed_ = true;
  if (Timer1) Timer1->stop();
  if (form_) form_->hide();
  if (loop_) loop_->quit();
}

void DialogBoxWindow::NextButton() {
  const int n = currentButton + 1;
  SetCurrentButton(n > buttonCount ? 1 : n);
}

void DialogBoxWindow::PreviousButton() {
  const int n = currentButton - 1;
  SetCurrentButton(n < 1 ? buttonCount : n);
}

void DialogBoxWindow::Timer1_Timer() {
  if (inputShown_) TextMessage->setFocus();  // every tick, so the focus stays in the field
  // The counter moves only while flashing is set and is not reset for a new box: left at 7, it
  // gives the next flashing box its first change on the third tick.
  if (flashing && ++flashCounter >= kFlashTicks) {
    flashCounter = 0;
    if (backColor == kFlashColor)
      backColor = kBoxColor;
    else if (backColor == kBoxColor)
      backColor = kFlashColor;
    ApplyBackColor();
  }
}

// The box sees every key first, whichever of its controls has the focus. Returns whether the
// key was taken.
bool DialogBoxWindow::FormKeyDown(int key, bool autoRepeat) {
  if (key == Qt::Key_Escape) {
    result = 0;
    CloseBox();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    result = currentButton;
    CloseBox();
    return true;
  }
  if (inputShown_) return false;  // the field types every other key
  if (key == Qt::Key_Space) {
    result = currentButton;
    CloseBox();
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    NextButton();
    return true;
  }
  // An arrow held down counts once.
  if (key == Qt::Key_Left || key == Qt::Key_Right) {
    if (autoRepeat) return true;
    if (key == Qt::Key_Left)
      PreviousButton();
    else
      NextButton();
    return true;
  }
  int chosen = 0;
  for (int i = 1; i <= buttonCount; ++i) {
    // Qt's key codes for A to Z equal the upper-case characters, so the stored letter compares
    // directly with key. The loop runs on after a match, so a later button with the same letter
    // replaces an earlier one.
    if (acceleratorCodes[size_t(i) - 1] != 0 && acceleratorCodes[size_t(i) - 1] == key) chosen = i;
  }
  if (chosen == 0) return false;
  result = chosen;
  CloseBox();
  return true;
}

bool DialogBoxWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!form_ || closed_) return QObject::eventFilter(watched, event);
  const bool boxKeys = watched == form_.get() || watched == TextMessage;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (boxKeys) {
        auto* key = static_cast<QKeyEvent*>(event);
        return FormKeyDown(key->key(), key->isAutoRepeat());
      }
      break;
    case QEvent::Close:
      // Closed by the window manager: the same as Esc.
      if (watched == form_.get()) {
        result = 0;
        CloseBox();
      }
      break;
    case QEvent::MouseButtonPress:
      if (watched == LabelTitle) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
          // Remember where both the pointer and the box started. Each move is reckoned from this
          // point, so rounding cannot add up, and in screen coordinates, as the label itself
          // travels with the window.
          dragging_ = true;
          dragCursor_ = mouse->globalPosition().toPoint();
          dragLeft_ = boxLeft;
          dragTop_ = boxTop;
        }
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == LabelTitle && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        dragging_ = false;
      break;
    case QEvent::MouseMove:
      if (watched == LabelTitle && dragging_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton) {
          const QPoint at = mouse->globalPosition().toPoint();
          boxLeft = dragLeft_ + kTpp * (at.x() - dragCursor_.x());
          boxTop = dragTop_ + kTpp * (at.y() - dragCursor_.y());
          form_->move(Twips(boxLeft), Twips(boxTop));
        }
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tb
