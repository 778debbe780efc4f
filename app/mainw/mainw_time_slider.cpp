// The time slider and the remaining time: a jump is made once the thumb is let go (or at once
// on a double-click), never while it is dragged.
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "karaoke/karaoke_services.h"
#include "midi/seek_chase.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "video/video_transport.h"

namespace tb {
namespace {

constexpr uint32_t kCountdownColour = 0x00FFFF;  // yellow, BGR
constexpr uint32_t kCountdownAlert = 0x8080FF;   // light red, BGR
constexpr int32_t kBlinkFromMs = -10000;
// The colours of the last ten seconds alternate every 200 ms, or every tick when the ticks
// are further apart.
constexpr int kBlinkHalfPeriodMs = 200;

// The song's times are the file's: the tempo played stretches or shortens what is left.
double PlayedSpeed(double ratio) { return ratio > 0 ? ratio : 1.0; }

void SetTextColour(QLabel* label, uint32_t bgr) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, forms::Bgr(bgr));
  label->setPalette(p);
}

QLabel* TimeLabel(QWidget* parent, const QRect& r, Qt::Alignment align) {
  auto* l = new QLabel(QStringLiteral("00:00"), parent);
  l->setGeometry(r);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(9);
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(align | Qt::AlignVCenter);
  SetTextColour(l, kCountdownColour);
  return l;
}

}  // namespace

void Mainw::CreateTimeLine() {
  labelTime = TimeLabel(FrameBottom, {400, 4, 50, 18}, Qt::AlignLeft);
  LabelCountDown = TimeLabel(FrameBottom, {640, 4, 56, 18}, Qt::AlignRight);
  SliderTime = new CustomSlider(FrameBottom);
  SliderTime->setGeometry(450, 5, 190, 16);
  SliderTime->ReadProperties(PropertyBag{{QStringLiteral("Min"), 0},
                                         {QStringLiteral("Max"), 100},
                                         {QStringLiteral("Pos"), 0},
                                         {QStringLiteral("Orientation"), int(sldHorizontal)},
                                         {QStringLiteral("ShowValue"), int(sldNone)},
                                         {QStringLiteral("ThumbSize"), 12},
                                         {QStringLiteral("BackColor"), qlonglong(OleRgb(38, 38, 38))},
                                         {QStringLiteral("TrackColor"), qlonglong(OleRgb(90, 90, 90))},
                                         {QStringLiteral("ScrollEventMode"), int(sldManual)}});
  SliderTime->setFocusPolicy(Qt::ClickFocus);
  connect(SliderTime, &CustomSlider::Scroll, this, &Mainw::SliderTime_Scroll);
  connect(SliderTime, &CustomSlider::Click, this, &Mainw::SliderTime_Click);
  connect(SliderTime, &CustomSlider::DblClick, this, &Mainw::SliderTime_DblClick);
  connect(SliderTime, &CustomSlider::GotFocus, this, &Mainw::SliderTime_GotFocus);
  connect(SliderTime, &CustomSlider::LostFocus, this, &Mainw::SliderTime_LostFocus);
  TimerGestures.setInterval(50);
  connect(&TimerGestures, &QTimer::timeout, this, &Mainw::TimerGestures_Timer);
}

QString Mainw::ClockText(int64_t seconds) {
  if (seconds < 3600) return QString::fromStdString(FormatTimeString(static_cast<int32_t>(seconds), false, false));
  return QString::number(seconds / 3600) + QLatin1Char(':') +
         QString::fromStdString(FormatTimeString(static_cast<int32_t>(seconds % 3600), false, false));
}

void Mainw::SliderTime_Scroll(int16_t) { SLIDERTIME_INSCROLL = true; }

void Mainw::SliderTime_DblClick() {
  JumpToSliderPosition();
  SLIDERTIME_INSCROLL = false;
  FocusPicture1();
}

void Mainw::SliderTime_GotFocus() {
  if (!TimerGestures.isActive()) TimerGestures.start();
}

void Mainw::SliderTime_LostFocus() { SLIDERTIME_INSCROLL = false; }

void Mainw::SliderTime_Click() {
  if (SLIDERTIME_INSCROLL) AudioSeekPending = true;
}

void Mainw::TimerGestures_Timer() {
  if (!SLIDERTIME_INSCROLL || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // An audio song jumps only after the slider's own click: a drag let go elsewhere stays put.
  if (Song().SongKind != kAudioSong) JumpToSliderPosition();
  else if (AudioSeekPending) {
    AudioSeekPending = false;
    JumpToSliderPosition();
  }
  // The focus leaving the slider ends the drag; a hidden window keeps its focus, so the drag
  // ends here as well: one release makes one jump.
  FocusPicture1();
  SLIDERTIME_INSCROLL = false;
}

void Mainw::JumpToSliderPosition() {
  if (LogoShown()) return;
  const int32_t pos = SliderTime->Pos();
  int32_t target = 0;
  {
    std::lock_guard lock(EngineMutex());
    const SongModel& m = Song();
    switch (m.SongKind) {
      case kMidiSong: {
        const double last = m.SongEventList[EventCountInSlots()].EventTime;
        target = static_cast<int32_t>(std::floor(pos / 100.0 * last));
        break;
      }
      case kAudioSong:
      case kVideoSong: target = static_cast<int32_t>(std::floor(pos / 100.0 * AudioState().SongLengthMs)); break;
      default: return;
    }
  }
  if (Song().SongKind == kAudioSong) {
    SeekAudioSong(target, false);
    return;
  }
  if (Song().SongKind == kVideoSong) {
    video::SeekVideo(target);
    return;
  }
  SeekSong(target, true, false);
}

QString Mainw::RemainingTimeText() {
  switch (Song().SongKind) {
    case kMidiSong: {
      std::lock_guard lock(EngineMutex());
      const SongModel& m = Song();
      const double last = m.SongEventList[EventCountInSlots()].EventTime;
      RemainingMs = static_cast<int32_t>((m.SongPosition - last) * LoadState().MsPerTickAverageTempo /
                                         PlayedSpeed(m.TempoRatio));
      break;
    }
    case kAudioSong:
      RemainingMs = static_cast<int32_t>((AudioPosition - AudioState().SongLengthMs) /
                                         PlayedSpeed(AudioState().TempoRatio));
      break;
    case kVideoSong: RemainingMs = int32_t{Ui().VideoPositionMs} - AudioState().SongLengthMs; break;
    default: return {};
  }
  // Rounded up to whole seconds: 65,400 ms left reads 01:06.
  const auto left = static_cast<int64_t>(-std::floor(RemainingMs / 1000.0));
  const QString text = QLatin1Char('-') + ClockText(std::max<int64_t>(left, 0));
  if (Settings().flashcw && RemainingMs > kBlinkFromMs) {
    const int interval = TimerLed.interval();
    const int half = std::max(kBlinkHalfPeriodMs, interval);
    if (CountdownPhase >= 2 * half) CountdownPhase = 0;
    SetTextColour(LabelCountDown, CountdownPhase < half ? kCountdownAlert : kCountdownColour);
    CountdownPhase += interval;
  }
  return text;
}

}  // namespace tb
