/*
 * Polls the engine's sounding notes on a 20 ms timer and shows them as lit piano keys. A tick
 * copies the note table, folds the channels switched on in Settings().keypno into one state per
 * note, and hands the states to PianoKeyboard, which repaints when a visible key changes. The
 * channel buttons write the same keypno array, so a click takes effect at the next tick. The timer
 * runs while the window is shown, and a paused transport freezes the keys.
 */
#include "midi/view/form_keyboard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "controls/kaw_button.h"
#include "midi/channel_commands.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

bool IsBlack(int note) {
  const int p = note % 12;
  return p == 1 || p == 3 || p == 6 || p == 8 || p == 10;
}

void FocusToMainWindow() { emit midi::Events().FocusRequested(midi::FocusTarget::Picture1); }

}  // namespace

PianoKeyboard::PianoKeyboard(QWidget* parent) : QWidget(parent) {}

// The timer sends all 128 notes at each tick, so an unchanged note returns early and costs no
// repaint. Notes outside the drawn range are still stored for Lit().
void PianoKeyboard::SetKey(int note, int16_t state) {
  if (note < 0 || note > 127) return;
  const bool on = state == 127;
  if (lit_[size_t(note)] == on) return;
  lit_[size_t(note)] = on;
  if (note >= kLowestKey && note <= kHighestKey) update();
}

void PianoKeyboard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int whites = 0;
  for (int n = kLowestKey; n <= kHighestKey; ++n) whites += IsBlack(n) ? 0 : 1;
  const double w = double(width()) / whites, h = height();
  const QColor litColour(255, 120, 40);
  p.fillRect(rect(), QColor(30, 30, 30));
  int white = 0;
  for (int n = kLowestKey; n <= kHighestKey; ++n) {
    if (IsBlack(n)) continue;
    const QRectF key(white * w, 0, w - 1, h - 1);
    p.fillRect(key, lit_[size_t(n)] ? litColour : QColor(250, 250, 250));
    ++white;
  }
  // Black keys need a second pass, or the white key to their right would cover half of them. Here
  // white counts the white keys already passed, so white * w is the joint between two of them:
  // note 22 has one before it and spans 0.7w to 1.3w.
  white = 0;
  for (int n = kLowestKey; n <= kHighestKey; ++n) {
    if (!IsBlack(n)) {
      ++white;
      continue;
    }
    const QRectF key(white * w - w * 0.3, 0, w * 0.6, h * 0.6);
    p.fillRect(key, lit_[size_t(n)] ? litColour : QColor(20, 20, 20));
  }
}

FormKeyboard::FormKeyboard(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Tamboro Piano");
  resize(591, 103);
  setStyleSheet("background-color: rgb(40, 53, 60); color: rgb(224, 224, 224);");
  QFont small = font();
  small.setPointSizeF(7.5);
  Label4[0] = new QLabel("Midi Tracks", this);
  Label4[0]->setFont(small);
  Label4[0]->setGeometry(2, 1, 62, 15);
  for (int j = 0; j < 16; ++j) {
    auto* b = new KawButton(QString::number(j + 1), this);
    b->setToggle(true);
    b->setGeometry(66 + 26 * j, 1, 25, 15);
    connect(b, &KawButton::Click, this, [this, j] { BtrCheck_MouseDown(j, 1); });
    // Button 1 is left to Click, so a left press is not handled twice.
    connect(b, &KawButton::MouseDown, this, [this, j](int button, int, int, int) {
      if (button != 1) BtrCheck_MouseDown(j, button);
    });
    BtrCheck[size_t(j)] = b;
  }
  Label4[1] = new QLabel("Right-Clik for SOLO", this);
  Label4[1]->setFont(small);
  Label4[1]->setGeometry(485, 1, 105, 15);
  keyboard_ = new PianoKeyboard(this);
  keyboard_->setGeometry(PicturePiano);
  TimerPiano = new QTimer(this);
  TimerPiano->setInterval(20);
  connect(TimerPiano, &QTimer::timeout, this, &FormKeyboard::TimerPiano_Timer);
}

bool FormKeyboard::TimerRunning() const { return TimerPiano->isActive(); }

void FormKeyboard::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The buttons load from the settings once per opening; a hide and show in between keeps them as
  // they are.
  if (!buttonsSynced_) {
    for (int j = 0; j < 16; ++j) BtrCheck[size_t(j)]->setValue(Settings().keypno[size_t(j)] ? 1 : 0);
    buttonsSynced_ = true;
  }
  TimerPiano->start();
}

void FormKeyboard::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  TimerPiano->stop();
}

void FormKeyboard::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  keyboard_->setGeometry(0, PicturePiano.top(), width(), height() - PicturePiano.top());
}

void FormKeyboard::closeEvent(QCloseEvent* e) {
  TimerPiano->stop();
  buttonsSynced_ = false;
  emit Unloaded();
  QWidget::closeEvent(e);
}

void FormKeyboard::BtrCheck_MouseDown(int index, int button) {
  if (index < 0 || index > 15) return;
  std::array<bool, 16>& channels = Settings().keypno;
  int on = 0;
  for (KawButton* b : BtrCheck) on += b->Value() == 1 ? 1 : 0;
  if (button == 1) {
    channels[size_t(index)] = BtrCheck[size_t(index)]->Value() == 1;
  } else if (button == 2) {
    // Both tests use the state before this press. If channel 5 alone is on, a right press on it
    // turns all 16 on; if 5 and 7 are on, the same press leaves just 5.
    const bool allOn = BtrCheck[size_t(index)]->Value() == 1 && on == 1;
    for (int j = 0; j < 16; ++j) {
      const bool value = allOn || j == index;
      BtrCheck[size_t(j)]->setValue(value ? 1 : 0);
      channels[size_t(j)] = value;
    }
  }
  FocusToMainWindow();
}

void FormKeyboard::ComputeKeyStates() {
  // A copy of the note table: the drawing does not hold the engine.
  const std::array<std::array<bool, kNoteSlots>, 17> sounding = SoundingNotes();
  const std::array<bool, 16>& channels = Settings().keypno;
  for (int note = 0; note < 128; ++note) {
    int16_t state = 0;
    for (int c = 1; c <= 16; ++c) {
      // The note table counts channels from 1 and keypno from 0. One sounding channel is enough to
      // light the key, so the search stops there.
      if (channels[size_t(c - 1)] && sounding[size_t(c)][size_t(note + kNoteSlotOffset)]) {
        state = 127;
        break;
      }
    }
    keyStates_[size_t(note)] = state;
  }
}

void FormKeyboard::TimerPiano_Timer() {
  // Leaving before the compute step keeps the last keys lit during a pause.
  if (TransportFlags().Paused) return;
  ComputeKeyStates();
  for (int note = 0; note < 128; ++note) keyboard_->SetKey(note, keyStates_[size_t(note)]);
}

}  // namespace tb
