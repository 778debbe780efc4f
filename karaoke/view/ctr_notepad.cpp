/*
 * Builds a panel from plain labels and a text editor, placed by hand without a layout, and gives
 * the labels their clicks through one event filter. Pressing and moving on the title drags the
 * panel, while a left release on another label runs its click method. resizeEvent fits the title
 * and editor to the new size, swaps the minimise and restore labels and reports the width through
 * Ui(). The chosen size, the font button's size and the closing are written to the settings, the
 * notes themselves are not. A repeating timer, started by showing, corrects the position.
 */
#include "karaoke/view/ctr_notepad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/ui_state.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kTitleHeight = 20;
constexpr int kKeepInsideMs = 500;
// Lies between the title bar alone, 20 high, and the lowest of the three sizes, 116 high.
constexpr int kMinimisedBelow = 100;
constexpr int kFarRight = 2048;  // the first showing starts here; the timer pulls it back
const QColor kIdleBackground(224, 224, 224);

QFont Font(const char* family, double points, bool underline = false) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(true);
  f.setUnderline(underline);
  return f;
}

}  // namespace

CtrNotepad::CtrNotepad(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ctrNotepad"));
  setAutoFillBackground(true);
  resize(268, 184);
  LabelTitle = new QLabel(QStringLiteral("Notepad"), this);
  LabelTitle->setGeometry(0, 0, 269, kTitleHeight);
  LabelTitle->setFont(Font("Calibri", 9.75));
  LabelTitle->setAutoFillBackground(true);
  QPalette title = LabelTitle->palette();
  title.setColor(QPalette::Window, QColor(48, 48, 48));
  title.setColor(QPalette::WindowText, Qt::white);
  LabelTitle->setPalette(title);
  LabelTitle->installEventFilter(this);
  TextNotepad = new QPlainTextEdit(this);
  TextNotepad->setGeometry(0, kTitleHeight, 268, 164);
  TextNotepad->setFont(Font("Calibri", 11.25));
  TextNotepad->installEventFilter(this);
  QPalette idle = TextNotepad->palette();
  idle.setColor(QPalette::Base, kIdleBackground);
  TextNotepad->setPalette(idle);
  LabelNotepad = Control(QStringLiteral("Cls"), {77, 0, 20, 18}, QStringLiteral("Clear all text"));
  LabelNotepad->setFont(Font("Calibri", 12, true));
  ImageNotepadSize[0] = Control(QStringLiteral("\u25AD"), {102, 1, 20, 18}, {});
  ImageNotepadSize[1] = Control(QStringLiteral("\u25AF"), {126, 1, 12, 18}, {});
  ImageNotepadSize[2] = Control(QStringLiteral("\u25A1"), {144, 1, 13, 18}, {});
  ImageNotepadFont = Control(QStringLiteral("A"), {164, 1, 17, 18}, QStringLiteral("Change font size"));
  LabelMaximize = Control(QStringLiteral("\u25A2"), {215, 1, 22, 17}, QStringLiteral("Maximize/Minimize"));
  LabelMaximize->hide();
  Labelminimize = Control(QStringLiteral("-"), {220, -5, 10, 24}, {});
  Labelminimize->setFont(Font("Arial", 21.75));
  LabelClose = Control(QStringLiteral("x"), {241, -3, 13, 21}, QStringLiteral("Close"));
  LabelClose->setFont(Font("Arial", 15.75));
  RSTimer1.setInterval(kKeepInsideMs);
  connect(&RSTimer1, &QTimer::timeout, this, &CtrNotepad::RSTimer1_Timer);
  // An explicit hide keeps the panel from appearing together with its parent; it has to be shown
  // by its own call.
  hide();
}

// QLabel has no click signal, so the event filter installed here is what makes a label act as a
// button. A new control also needs its own branch in eventFilter.
QLabel* CtrNotepad::Control(const QString& text, QRect at, const QString& tip) {
  auto* l = new QLabel(text, this);
  l->setGeometry(at);
  l->setAlignment(Qt::AlignCenter);
  l->setToolTip(tip);
  l->setCursor(Qt::PointingHandCursor);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::white);
  l->setPalette(p);
  l->installEventFilter(this);
  return l;
}

void CtrNotepad::SetText(const QString& text) {
  TextNotepad->setPlainText(text);
  emit PropertyChanged(QStringLiteral("Text"));
}

// Changes the editor but not the nfsze setting, so the next press of the font button counts on
// from the setting and not from this size.
void CtrNotepad::SetFontSize(float points) {
  QFont f = TextNotepad->font();
  f.setPointSizeF(points);
  TextNotepad->setFont(f);
  emit PropertyChanged(QStringLiteral("FontSize"));
}

void CtrNotepad::SetEdit() {
  TextNotepad->moveCursor(QTextCursor::End);
  TextNotepad->setFocus();  // a hidden panel takes no focus, and need not
}

void CtrNotepad::ImageNotepadSize_Click(int index) {
  switch (index) {
    case 0:
      resize(parentWidget() ? parentWidget()->width() : width(), 116);
      // At the parent's full width the panel fits only from the left edge; its height on the
      // screen is kept.
      move(0, y());
      break;
    case 1: resize(232, 360); break;
    case 2: resize(268, 184); break;
    default: return;
  }
  // The three labels hang on the right edge, so they are moved after the resize. At a width of 268
  // they go to x = 247, 232 and 224.
  LabelClose->move(width() - 21, LabelClose->y());
  Labelminimize->move(width() - 36, Labelminimize->y());
  LabelMaximize->move(width() - 44, LabelMaximize->y());
  Settings().notpadsize = static_cast<uint8_t>(index);
}

void CtrNotepad::ImageNotepadFont_Click() {
  // A reference into the settings, so the branches below store the new size as they choose it. The
  // ranges let sizes between the steps join the cycle: 5 gives 11, then 14, 9 and 11 again. A
  // value outside them, such as 16, is applied as it stands.
  int32_t& size = Settings().nfsze;
  if (size >= 0 && size <= 9) size = 11;
  else if (size >= 10 && size <= 12) size = 14;
  else if (size >= 13 && size <= 15) size = 9;
  QFont f = TextNotepad->font();
  f.setPointSizeF(size);
  TextNotepad->setFont(f);
}

void CtrNotepad::LabelNotepad_Click(int index) {
  if (index == 1) TextNotepad->clear();
}

// The stored size index is left alone, which is how LabelMaximize_Click finds the way back.
void CtrNotepad::Labelminimize_Click() { resize(width(), LabelTitle->height()); }

void CtrNotepad::LabelMaximize_Click() { ImageNotepadSize_Click(Settings().notpadsize); }

void CtrNotepad::LabelClose_Click() {
  hide();
  Settings().notpadshow = false;
}

void CtrNotepad::LabelTitle_DblClick() {
  // Docks at the right edge, at the height the panel had when it was first shown.
  if (parentWidget()) move(parentWidget()->width() - width(), homeTop_);
}

void CtrNotepad::RSTimer1_Timer() { KeepInsideParent(); }

void CtrNotepad::KeepInsideParent() {
  // Nothing is corrected while a mouse button is down, or the timer would pull the panel away in
  // the middle of a drag.
  if (QApplication::mouseButtons() != Qt::NoButton || !parentWidget()) return;
  const QSize outer = parentWidget()->size();
  QPoint at = pos();
  if (at.x() < 0) at.setX(0);
  if (at.y() < 0) at.setY(0);
  // The right and bottom edges are checked last and so win when the panel is too large: 900 wide
  // in a parent of 800 ends at x = -100.
  if (at.x() + width() > outer.width()) at.setX(outer.width() - width());
  if (at.y() + height() > outer.height()) at.setY(outer.height() - height());
  move(at);
}

void CtrNotepad::ReportWidth() { Ui().NotepadWidth = isVisible() ? width() : 0; }

void CtrNotepad::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  ReportWidth();
}

void CtrNotepad::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Comes before the early return, so the width is reported even while the main window is still
  // loading.
  ReportWidth();
  if (!Ui().MainWindowLoaded) return;  // the designed layout stands until then
  const bool minimised = height() < kMinimisedBelow;
  LabelMaximize->setVisible(minimised);
  Labelminimize->setVisible(!minimised);
  LabelTitle->resize(width(), LabelTitle->height());
  // Minimised, the panel is as high as the title, which leaves the editor a height of 0.
  TextNotepad->setGeometry(0, LabelTitle->height(), width(), height() - LabelTitle->height());
}

void CtrNotepad::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownOnce_) {
    // Must be read on the first showing alone; later ones leave both the docking height and the
    // panel's place as they are.
    homeTop_ = y();
    move(kFarRight, y());
  }
  shownOnce_ = true;
  ReportWidth();
  LabelTitle->setText(QStringLiteral("Notepad"));
  RSTimer1.start();
}

// Returns false on every path, so the watched widgets still handle their own events, such as
// typing in the editor.
bool CtrNotepad::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == TextNotepad) {
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
      QPalette p = TextNotepad->palette();
      p.setColor(QPalette::Base, type == QEvent::FocusIn ? palette().color(QPalette::Base) : kIdleBackground);
      TextNotepad->setPalette(p);
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      if (parentWidget()) parentWidget()->setFocus();
    }
    return false;
  }
  // The filter sees all kinds of events of the labels; for one that is not a mouse event the cast
  // gives null.
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return false;
  if (watched == LabelTitle) {
    if (type == QEvent::MouseButtonPress) {
      raise();
      if (mouse->button() == Qt::LeftButton) {
        dragStart_ = mouse->globalPosition().toPoint();
        dragStartPos_ = pos();
      }
    } else if (type == QEvent::MouseMove && mouse->buttons() == Qt::LeftButton) {
      // Global coordinates are used because the title moves along with the panel, which would
      // shift local ones. Pressed at (510, 310) with the panel at (100, 100), a pointer now at
      // (540, 330) puts it at (130, 120).
      move(dragStartPos_ + mouse->globalPosition().toPoint() - dragStart_);
    } else if (type == QEvent::MouseButtonDblClick) {
      LabelTitle_DblClick();
    }
    return false;
  }
  if (type != QEvent::MouseButtonRelease || mouse->button() != Qt::LeftButton) return false;
  if (watched == LabelNotepad) LabelNotepad_Click(1);
  else if (watched == ImageNotepadFont) ImageNotepadFont_Click();
  else if (watched == Labelminimize) Labelminimize_Click();
  else if (watched == LabelMaximize) LabelMaximize_Click();
  else if (watched == LabelClose) LabelClose_Click();
  for (size_t k = 0; k < ImageNotepadSize.size(); ++k) {
    if (watched == ImageNotepadSize[k]) ImageNotepadSize_Click(static_cast<int>(k));
  }
  return false;
}

}  // namespace tb
