/*
 * Runs the floating panel that ends a MIDI recording. Showing it starts a timer, whose ticks bring
 * the panel back inside its host and swap the colour of the stop button's text; hiding it stops
 * the timer. Mouse events on the title reach the panel through an event filter and drag it, raise
 * it or send it home. Both buttons take one path, which calls the overridable finish, turns its
 * result or exception into a text, hides the panel and then shows the text, if there is one.
 */
#include "midi/view/midi_recording_ctl.h"

#include <QMouseEvent>

#include <exception>
#include <system_error>

#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "midi/midi_recorder.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using forms::Twips;

constexpr int kWidth = 2700;  // twips
constexpr int kHeight = 1440;
constexpr int kTitleHeight = 330;
constexpr int kMargin = 120;
constexpr int kFinishTop = 420;
constexpr int kFinishHeight = 480;
constexpr int kAbortTop = 975;
constexpr int kAbortHeight = 345;
constexpr int kDesignLeft = 240;
constexpr int kDesignTop = 240;
constexpr int kBlinkMs = 500;

constexpr uint32_t kFinishFace = 0x242424;
constexpr uint32_t kFinishText = 0xF9FFFF;  // near-white
constexpr uint32_t kFinishBlink = 0x80FFFF;  // light yellow

std::string ErrorText(int number, const std::string& description) {
  return "Error :" + std::to_string(number) + "\r\n" + description;
}

std::string SavedText() {
  return InterfaceTexts().GetOr("file_saved_successfully", "File saved successfully.");
}

}  // namespace

MidiRecordingCtl::MidiRecordingCtl(QWidget* host) : QWidget(host) {
  setObjectName(QStringLiteral("MidiRecordingCtl1"));
  setAutoFillBackground(true);  // it floats over the main window's own controls
  setGeometry(Twips(kDesignLeft), Twips(kDesignTop), Twips(kWidth), Twips(kHeight));

  LabelTitle = new QLabel(QStringLiteral("Midifile Recording"), this);
  LabelTitle->setGeometry(0, 0, Twips(kWidth), Twips(kTitleHeight));
  LabelTitle->setAlignment(Qt::AlignCenter);
  LabelTitle->installEventFilter(this);

  CmdRecordFinish = new QPushButton(QStringLiteral("STOP RECORD"), this);
  CmdRecordFinish->setGeometry(Twips(kMargin), Twips(kFinishTop), Twips(kWidth - 2 * kMargin),
                               Twips(kFinishHeight));
  CmdRecordFinish->setToolTip(QStringLiteral("Finish record"));
  SetRecordFinishForeColor(kFinishText);
  connect(CmdRecordFinish, &QPushButton::clicked, this, &MidiRecordingCtl::CmdRecordFinish_Click);

  cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
  cmdAbort->setGeometry(Twips(kMargin), Twips(kAbortTop), Twips(kWidth - 2 * kMargin),
                        Twips(kAbortHeight));
  cmdAbort->setToolTip(QStringLiteral("ABORT"));
  connect(cmdAbort, &QPushButton::clicked, this, &MidiRecordingCtl::cmdAbort_Click);

  RSTimer1 = new QTimer(this);
  RSTimer1->setInterval(kBlinkMs);
  connect(RSTimer1, &QTimer::timeout, this, &MidiRecordingCtl::RSTimer1_Timer);

  // An explicit hide, because a child that was never hidden would appear together with its host.
  hide();
}

void MidiRecordingCtl::showEvent(QShowEvent* event) {
  // Home is taken at the first show and not in the constructor, so the panel may be placed before
  // it is shown. Later shows leave it alone.
  if (!shownOnce_) {
    shownOnce_ = true;
    panelHome_ = pos();
  }
  RSTimer1->start();
  QWidget::showEvent(event);
}

void MidiRecordingCtl::hideEvent(QHideEvent* event) {
  RSTimer1->stop();
  QWidget::hideEvent(event);
}

void MidiRecordingCtl::RSTimer1_Timer() {
  KeepOnMainWindow();
  SetRecordFinishForeColor(recordFinishForeColor_ == kFinishText ? kFinishBlink : kFinishText);
}

// Corrects the right and bottom edges first, then left and top. A panel 180 wide at x 700 goes to
// 620 in a host 800 wide; in a host 100 wide it first gets -80 and then 0.
void MidiRecordingCtl::KeepOnMainWindow() {
  // Never pull the panel away while it is being dragged.
  if (GetMouseButtons() != 0) return;
  const QWidget* host = parentWidget();
  if (!host) return;
  int left = x();
  int top = y();
  if (left + width() > host->width()) left = host->width() - width();
  if (top + height() > host->height()) top = host->height() - height();
  // Last, so that in a window smaller than the panel its title stays in reach.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left != x() || top != y()) move(left, top);
}

// Red is in the low byte, so 0x80FFFF becomes #ffff80. The background is written again too,
// because a new style sheet replaces the whole one before it.
void MidiRecordingCtl::SetRecordFinishForeColor(uint32_t bgr) {
  recordFinishForeColor_ = bgr;
  CmdRecordFinish->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                                     .arg(forms::Bgr(kFinishFace).name(), forms::Bgr(bgr).name()));
}

// The left press sets the two anchors that LabelTitle_MouseMove measures from. They are in screen
// pixels, since positions within the label would shift as the panel moves under the cursor.
void MidiRecordingCtl::LabelTitle_MouseDown(Qt::MouseButton button, QPoint cursor) {
  if (button == Qt::LeftButton) {
    dragCursor_ = cursor;
    dragPanel_ = pos();
  }
  raise();
}

void MidiRecordingCtl::LabelTitle_MouseMove(Qt::MouseButtons buttons, QPoint cursor) {
  // Adds the whole way since the press, so skipped moves do no harm. With the cursor pressed at
  // (500, 300) and the panel at (100, 50), a cursor at (530, 310) puts the panel at (130, 60).
  if (buttons & Qt::LeftButton) move(dragPanel_ + (cursor - dragCursor_));
}

void MidiRecordingCtl::LabelTitle_DblClick() { move(panelHome_); }

bool MidiRecordingCtl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelTitle) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        LabelTitle_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
        break;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        LabelTitle_MouseMove(mouse->buttons(), mouse->globalPosition().toPoint());
        break;
      }
      case QEvent::MouseButtonDblClick:
        LabelTitle_DblClick();
        break;
      default:
        break;
    }
  }
  // The base filter returns false, so the label still gets the event after the panel has acted on
  // it.
  return QWidget::eventFilter(watched, event);
}

void MidiRecordingCtl::CmdRecordFinish_Click() { EndRecording(true); }

void MidiRecordingCtl::cmdAbort_Click() { EndRecording(false); }

bool MidiRecordingCtl::FinishRecording(bool save) { return FinishMidiRecording(save); }

void MidiRecordingCtl::EndRecording(bool save) {
  std::string message;
  try {
    const bool saved = FinishRecording(save);
    // An abort that succeeds leaves the text empty, and no box appears. A save that fails without
    // an exception has no system code and reports 0.
    if (save) message = saved ? SavedText() : ErrorText(0, "File created invalid");
  } catch (const std::system_error& e) {
    // This handler has to stand before the one for std::exception, a base class that would catch
    // the error first and lose its code.
    message = ErrorText(e.code().value(), e.what());
  } catch (const std::exception& e) {
    message = ErrorText(0, e.what());
  }
  // Gone before the message, so that nothing blinks "STOP RECORD" at a finished recording.
  hide();
  if (!message.empty()) DialogBox().Query(message, "OK", "", 1);
}

}  // namespace tb
