/*
 * Shows and sets sixteen volumes as bars in percent of a base volume. A bar moved by the user
 * writes to the multitrack song's track and its player, or to the MIDI channel's fader, depending
 * on the mode. In the other direction a timer reads the stored volumes and moves the bars after
 * them, leaving out a bar that is being dragged. The timer does not start with the widget:
 * TimerEnable starts it, and hiding the widget stops it.
 */
#include "midi/view/quick_volumes.h"

#include <QMouseEvent>

#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "midi/channel_mixing.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr uint32_t kBarBorder = 5064761;      // RGB(57, 72, 77)
constexpr uint32_t kBarBackground = 3289639;  // RGB(39, 50, 50)
constexpr uint32_t kBarFill = 192;            // RGB(192, 0, 0)

}  // namespace

QuickVolumes::QuickVolumes(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  Label2 = new QLabel(this);
  Label2->setGeometry(2, 0, 80, 11);
  QFont small = Label2->font();
  small.setPixelSize(9);
  Label2->setFont(small);
  Label2->installEventFilter(this);
  // The bars are numbered from 1 like the channels; entry 0 of the array stays null and must not
  // be used.
  for (int i = 1; i <= 16; ++i) {
    auto* bar = new ExProgressBar(this);
    bar->setMin(0);
    bar->setMax(150);
    bar->setDefault(100);
    bar->setValue(100);
    bar->setAdjustable(true);
    bar->setBorderColor(kBarBorder);
    bar->setBackColor(kBarBackground);
    bar->setFillcolor(kBarFill);
    // Each connection keeps its own bar number, and the handler reads the value from the bar and
    // not from the signal's argument.
    connect(bar, &ExProgressBar::SCROLLING, this, [this, i](int16_t&) { Volume_SCROLLING(i); });
    Volume[size_t(i)] = bar;
  }
  SetRowPitch(14, 15);
  Timer1 = new QTimer(this);
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &QuickVolumes::Timer1_Timer);
  setNotHidable(false);
  setBackColor(kDefaultBackColor);
}

void QuickVolumes::setNotHidable(bool on) {
  notHidable_ = on;
  Label2->setText(on ? QStringLiteral("Volumes %") : QStringLiteral("Vol% >> Outputs"));
  Label2->setCursor(on ? Qt::ArrowCursor : Qt::PointingHandCursor);
  emit PropertyChanged(QStringLiteral("NotHidable"));
}

void QuickVolumes::setBackColor(uint32_t c) {
  backColor_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, forms::Bgr(c));
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  emit PropertyChanged(QStringLiteral("BackColor"));
}

// At 14 and 15 the first bar starts at 11 and the last at 221, and the widget is 237 high. With a
// height one more than the step, neighbouring bars overlap by one pixel.
void QuickVolumes::SetRowPitch(int step, int height) {
  for (int i = 1; i <= 16; ++i) Volume[size_t(i)]->setGeometry(2, 11 + step * (i - 1), 80, height);
  resize(84, 11 + 15 * step + height + 1);
}

void QuickVolumes::TimerEnable(bool on) {
  // Starting a running timer would begin its interval again, so repeated calls could keep putting
  // the tick off.
  if (on && !Timer1->isActive()) Timer1->start();
  if (!on) Timer1->stop();
}

void QuickVolumes::Label2_Click() {
  if (!notHidable_) hide();
}

void QuickVolumes::hideEvent(QHideEvent* event) {
  Timer1->stop();
  // Only its own hiding changes the mixer's mode, not the mixer's.
  if (isHidden()) Settings().mxrmod = 0;
  QWidget::hideEvent(event);
}

bool QuickVolumes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label2 && event->type() == QEvent::MouseButtonPress) Label2_Click();
  return false;
}

void QuickVolumes::Volume_SCROLLING(int index) {
  const int v = Volume[size_t(index)]->Value();
  if (AudioSide().MultitrackMode()) {
    const int base = BaseMultitrackLevel();
    // Rounded down to a whole volume: 55% of a base of 90 is 49.5 and is stored as 49.
    const auto volume = static_cast<uint8_t>(std::floor(double(v) * base / 100.0));
    MultitrackTrack()[size_t(index - 1)].TrackVolume = volume;
    SetAudioPlayerVolume(MultitrackPlayerMap().Players[size_t(index - 1)], volume, -1);
    // The editor's slider gets the percentage of the stored volume, not the bar's own: 49 of 90
    // gives 54, although the bar was set to 55.
    emit midi::Events().EditorVolumeSliderSet(index, int(std::nearbyint(100.0 / base * volume)));
    return;
  }
  SetChannelFaderFromBase(index, v);
}

void QuickVolumes::Timer1_Timer() {
  const bool tracks = AudioSide().MultitrackMode();
  const int trackBase = BaseMultitrackLevel();
  const int channelBase = Settings().BaseMidiVol;
  for (int i = 1; i <= 16; ++i) {
    ExProgressBar* bar = Volume[size_t(i)];
    if (bar->isInScrolling()) continue;  // the mouse that set it is still held
    // Stays 0 for the channels when their base volume is 0 or less, which also keeps the division
    // below from using it.
    int target = 0;
    if (tracks) {
      target = int(std::floor(MultitrackTrack()[size_t(i - 1)].TrackVolume * 100.0 / trackBase));
    } else if (channelBase > 0) {
      target = int(std::floor(Channels().ChannelState[size_t(i)].ChannelVolumePercent * 100.0 / channelBase));
    }
    // An unchanged bar is left alone, so it is not set again at each tick, five times a second.
    if (bar->Value() != target) bar->setValue(target);
  }
}

}  // namespace tb
