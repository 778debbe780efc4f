#include "controls/waiting_w.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "controls/window_helpers.h"
#include "core/abort_requested.h"

namespace tb {
namespace {
constexpr int kWidth = 420;
constexpr int kHeight = 110;
constexpr int kAlpha = 220;
}  // namespace

QPointer<WaitingW>& WaitingW::Instance() {
  static QPointer<WaitingW> instance;
  return instance;
}

WaitingW* WaitingW::Loaded() { return Instance().data(); }

WaitingW* WaitingW::Load() {
  if (!Instance()) {
    Instance() = new WaitingW();
    Instance()->Form_Load();
  }
  return Instance().data();
}

void WaitingW::Unload() {
  if (Instance() == this) Instance() = nullptr;
  UnloadForm(this);
}

WaitingW::WaitingW(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Wait"));
  setFixedSize(kWidth, kHeight);

  Shape1 = new QFrame(this);
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setGeometry(0, 0, kWidth, kHeight);

  TITLE = new QLabel(QStringLiteral("WAITING WHILE PERFORMING OPERATION"), this);
  TITLE->setGeometry(12, 12, kWidth - 60, 28);
  QFont bold = TITLE->font();
  bold.setBold(true);
  TITLE->setFont(bold);
  TITLE->setTextFormat(Qt::PlainText);

  SUBTITLE = new QLabel(QStringLiteral("Description"), this);
  SUBTITLE->setGeometry(12, 46, kWidth - 24, kHeight - 58);
  SUBTITLE->setTextFormat(Qt::PlainText);  // file names and counters, never markup
  SUBTITLE->setWordWrap(true);
  SUBTITLE->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  CmdClose = new QPushButton(QStringLiteral("X"), this);
  CmdClose->setGeometry(kWidth - 40, 10, 28, 28);
  connect(CmdClose, &QPushButton::clicked, this, &WaitingW::CmdClose_Click);
}

void WaitingW::Form_Load() {
  // Slightly see-through, and above every other window of the desktop without moving it.
  setWindowOpacity(kAlpha / 255.0);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Qt's fonts cover every script, so the labels need no character-set change.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void WaitingW::Form_Activate() {
  // Repaint a moment after activation, once the window manager has settled; a timer rather
  // than a sleep so the operation behind keeps running.
  QTimer::singleShot(200, this, [this] { repaint(); });
}

void WaitingW::CmdClose_Click() {
  AbortRequested = true;
  Unload();
}

bool WaitingW::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QWidget::event(e);
}

void WaitingW::closeEvent(QCloseEvent* e) {
  // Closed from the title bar: unloaded like any form, without asking the operation to stop.
  e->accept();
  Unload();
}

}  // namespace tb
