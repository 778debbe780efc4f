// The time line and the level bars. A jump is made once the thumb is let go (or at once on a
// double-click), never while it is dragged.
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "app/mainw/time_line_panel.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/tablet_panel.h"
#include "app/mainw/window_look.h"
#include "app/mainw/caption_labels.h"
#include "audio/audio_song_state.h"
#include "controls/ex_progress_bar.h"
#include "controls/progress_control.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "karaoke/monitor_drawing.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songs/song_player.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// Shows where the song stands and lets the performer drag it elsewhere. Ticks bring in the elapsed
// time, position and levels. A drag first raises a flag; while it stands the slider stops
// following the song, and a timer started by the slider's focus watches for the mouse release and
// then makes the jump. Remaining time is held as negative milliseconds climbing to zero, and the
// countdown's blinking reads the same number. Create and CreateCountDownBars have to run before
// the methods that use their widgets.
constexpr uint32_t kCountdownColour = 0x00FFFF;  // yellow, BGR
constexpr uint32_t kCountdownAlert = 0x8080FF;   // light red, BGR
// Negative because RemainingMs is: ten seconds left is -10000.
constexpr int32_t kBlinkFromMs = -10000;
// The colours of the last ten seconds alternate every 200 ms, or every tick when the ticks
// are further apart.
constexpr int kBlinkHalfPeriodMs = 200;
constexpr int32_t kLevelStep = 10;
// One above kLevelStep, so a level that is still shown keeps at least 1 after the step down and
// does not go below zero.
constexpr int32_t kLevelFloor = 11;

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

QLabel* DisplayLabel(QWidget* parent, const QRect& r, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(8.5);
  f.setBold(true);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(230, 230, 230));
  l->setPalette(p);
  return l;
}

ProgressControl* LevelBar(QWidget* parent, const QRect& r) {
  auto* bar = new ProgressControl(parent);
  bar->setGeometry(r);
  bar->setMax(127);
  return bar;
}

}  // namespace

void TimeLinePanel::Create(QWidget* bottom, TabletPanel& tablet, QWidget* mixer, LyricAreaPanel& lyrics) {
  lyrics_ = &lyrics;
  labelTime = TimeLabel(bottom, {400, 4, 50, 18}, Qt::AlignLeft);
  LabelCountDown = TimeLabel(bottom, {640, 4, 56, 18}, Qt::AlignRight);
  SliderTime = new CustomSlider(bottom);
  SliderTime->setGeometry(450, 5, 190, 16);
  // The slider counts in percent of the song's length, the scale that JumpToSliderPosition and
  // FollowPosition work in.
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
  connect(SliderTime, &CustomSlider::Scroll, this, &TimeLinePanel::SliderTime_Scroll);
  connect(SliderTime, &CustomSlider::Click, this, &TimeLinePanel::SliderTime_Click);
  connect(SliderTime, &CustomSlider::DblClick, this, &TimeLinePanel::SliderTime_DblClick);
  connect(SliderTime, &CustomSlider::GotFocus, this, &TimeLinePanel::SliderTime_GotFocus);
  connect(SliderTime, &CustomSlider::LostFocus, this, &TimeLinePanel::SliderTime_LostFocus);
  TimerGestures.setInterval(50);
  connect(&TimerGestures, &QTimer::timeout, this, &TimeLinePanel::TimerGestures_Timer);

  // Bar and beat, tempo and signature after the remaining time: the menu bar stands over the
  // left of the status bar.
  LabelTsig[1] = DisplayLabel(bottom, {700, 5, 50, 18}, QStringLiteral("0 : 0"));
  LblTempo = DisplayLabel(bottom, {752, 5, 30, 18}, QStringLiteral("120"));
  LabelTsig[0] = DisplayLabel(bottom, {784, 5, 36, 18}, QStringLiteral("4 / 4"));
  // The tablet layout shows the bar and the signature in its own pair.
  LabelCurrentMidiPos = DisplayLabel(nullptr, {8, 8, 70, 16}, QStringLiteral("0 : 0"));
  LabelSignature = DisplayLabel(nullptr, {80, 8, 50, 16}, QStringLiteral("4 / 4"));
  // The pair was made without a parent. Hold puts it into the tablet's frame at the same geometry
  // and shows it, so that frame must exist by now.
  for (QLabel* l : {LabelCurrentMidiPos, LabelSignature}) tablet.Hold(l);
  ProgressControl1 = LevelBar(mixer, {270, 8, 10, 120});
  ProgressControl2 = LevelBar(mixer, {284, 8, 10, 120});
  ProgressControl3 = LevelBar(nullptr, {340, 8, 10, 100});
  lyrics.HoldOnSecondTrack(ProgressControl3);
  ShowCaptionsOn(this, {{midi::Caption::LblTempo, LblTempo},
                        {midi::Caption::LabelTsig1, LabelTsig[1]},
                        {midi::Caption::LabelCurrentMidiPos, LabelCurrentMidiPos},
                        {midi::Caption::LabelSignature, LabelSignature}});
  connect(&songs::Events(), &songs::SongsEvents::CaptionChanged, this, [this](songs::Caption caption, const std::string& text) {
    if (caption == songs::Caption::labelTime) labelTime->setText(QString::fromStdString(text));
    if (caption == songs::Caption::LabelCountDown) LabelCountDown->setText(QString::fromStdString(text));
  });
  // No tick moves the slider while a song without time is shown: it would keep the place of
  // the song before.
  connect(&songs::Events(), &songs::SongsEvents::SongTimeCleared, this, [this] { SetTimeSlider(0); });
}

// From an hour on, the hours are put in front without a leading zero: 3725 seconds split into 1
// hour and 125 seconds and read 1:02:05.
QString TimeLinePanel::ClockText(int64_t seconds) {
  if (seconds < 3600) return QString::fromStdString(FormatTimeString(static_cast<int32_t>(seconds), false, false));
  return QString::number(seconds / 3600) + QLatin1Char(':') +
         QString::fromStdString(FormatTimeString(static_cast<int32_t>(seconds % 3600), false, false));
}

// The position is not used yet: the flag holds back the ticks, and the jump reads the slider once
// the mouse is released.
void TimeLinePanel::SliderTime_Scroll(int16_t) { SLIDERTIME_INSCROLL = true; }

// Clearing the flag after the jump keeps the timer from making a second one for the same gesture.
void TimeLinePanel::SliderTime_DblClick() {
  JumpToSliderPosition(SliderTime->Pos());
  SLIDERTIME_INSCROLL = false;
  emit DragEnded();
}

void TimeLinePanel::SliderTime_GotFocus() {
  // Starting a running QTimer again would restart its interval.
  if (!TimerGestures.isActive()) TimerGestures.start();
}

// A drag that the timer has not yet taken up ends here without a jump.
void TimeLinePanel::SliderTime_LostFocus() { SLIDERTIME_INSCROLL = false; }

void TimeLinePanel::SliderTime_Click() {
  // A click with no scroll before it arms nothing. An armed one is served by TimerGestures_Timer
  // at a tick that finds the mouse released.
  if (SLIDERTIME_INSCROLL) AudioSeekPending = true;
}

void TimeLinePanel::TimerGestures_Timer() {
  // With a button still down the drag goes on, and the next tick looks again.
  if (!SLIDERTIME_INSCROLL || QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // An audio song jumps only after the slider's own click: a drag let go elsewhere stays put.
  if (Song().SongKind != kAudioSong) JumpToSliderPosition(SliderTime->Pos());
  else if (AudioSeekPending) {
    // Taken down so that one click serves for one jump.
    AudioSeekPending = false;
    JumpToSliderPosition(SliderTime->Pos());
  }
  // The focus leaving the slider ends the drag; a hidden window keeps its focus, so the drag
  // ends here as well: one release makes one jump.
  emit DragEnded();
  SLIDERTIME_INSCROLL = false;
}

void TimeLinePanel::JumpToSliderPosition(int32_t pos) {
  // No song is shown under the logo: nothing to jump in.
  if (lyrics_->LogoShown()) return;
  SongPlayer* player = CurrentPlayer();
  if (!player) return;
  // Dividing by 100.0 keeps the fraction that whole-number division would lose: position 25 in a
  // length of 180,000 gives 45,000.
  player->SetPosition(static_cast<int32_t>(std::floor(pos / 100.0 * player->Length())));
}

void TimeLinePanel::SetTimeSlider(int32_t p) {
  if (SliderTime->Pos() != p) SliderTime->setPos(p);
}

// The level is passed by reference and falls by 10 at each call that shows it, which makes the bar
// sink: at scale 1 a level of 30 shows 30, then 20, then 0, since the 10 that is left is under the
// floor.
void TimeLinePanel::ShowLevel(ProgressControl* bar, int32_t& level, double scale) {
  if (level < kLevelFloor) {
    bar->setPosition(0);
    return;
  }
  // Clamped before the narrowing, as 300 put straight into a uint8_t would wrap to 44.
  bar->setPosition(static_cast<uint8_t>(std::clamp<int32_t>(static_cast<int32_t>(std::floor(scale * level)), 0, 255)));
  level -= kLevelStep;
}

// Other song kinds return an empty text and leave RemainingMs and the blink as they were.
QString TimeLinePanel::RemainingTimeText(int32_t audioPositionMs, int tickMs) {
  switch (Song().SongKind) {
    case kMidiSong: {
      const SongSnapshot s = ReadSongSnapshot();
      RemainingMs = static_cast<int32_t>((s.position - s.lastEventTime) * s.msPerTick / PlayedSpeed(s.tempoRatio));
      break;
    }
    case kAudioSong:
      // 170,000 ms into a song of 180,000 ms gives -10,000; played at 1.25 it is -8,000, the time
      // that will really pass.
      RemainingMs = static_cast<int32_t>((audioPositionMs - AudioState().SongLengthMs) /
                                         PlayedSpeed(AudioState().TempoRatio));
      break;
    case kVideoSong: RemainingMs = int32_t{Ui().VideoPositionMs} - AudioState().SongLengthMs; break;
    default: return {};
  }
  // Rounded up to whole seconds: 65,400 ms left reads 01:06.
  const auto left = static_cast<int64_t>(-std::floor(RemainingMs / 1000.0));
  // Past the end the count would turn negative, so it is held at 0 and reads -00:00.
  const QString text = QLatin1Char('-') + ClockText(std::max<int64_t>(left, 0));
  if (Settings().flashcw && RemainingMs > kBlinkFromMs) {
    // With a 500 ms tick, a half of 200 would restart the phase at each tick and show just the
    // alert colour; a half of 500 lets phases 0 and 500 take turns. At 50 ms each colour lasts
    // four ticks.
    const int half = std::max(kBlinkHalfPeriodMs, tickMs);
    if (CountdownPhase >= 2 * half) CountdownPhase = 0;
    SetTextColour(LabelCountDown, CountdownPhase < half ? kCountdownAlert : kCountdownColour);
    CountdownPhase += tickMs;
  }
  return text;
}

// The blink can stop on either colour, so the normal one has to be put back explicitly.
void TimeLinePanel::ResetCountDownColour() { SetTextColour(LabelCountDown, kCountdownColour); }

// Zero units hide the bar; other values are turned into a running time for AutoClear. The bar is
// raised so that its siblings do not cover it.
void TimeLinePanel::ShowSingStartBar(int units) {
  ExProgressBar* bar = Settings().altkbr ? ExProgressBar2 : ExProgressBar1;
  if (units == 0) {
    bar->hide();
    return;
  }
  int32_t run = SingStartBarMs(units);
  bar->show();
  bar->raise();
  bar->AutoClear(run);
}

void TimeLinePanel::CreateCountDownBars(QWidget* window) {
  // Looped by address, because the loop fills in the two fields themselves.
  for (ExProgressBar** bar : {&ExProgressBar1, &ExProgressBar2}) {
    *bar = new ExProgressBar(window);
    (*bar)->setGeometry(312, 390, 400, 14);
    (*bar)->hide();
  }
}

void TimeLinePanel::ColourCountdownBars() {
  const ProgramSettings& o = Settings();
  for (ExProgressBar* bar : {ExProgressBar1, ExProgressBar2}) {
    bar->setBorderColor(uint32_t(o.OutColorShadow));
    bar->setBackColor(uint32_t(o.ScLineCol));
    bar->setFillcolor(uint32_t(o.ColoreKaraoke[0]));
  }
}

// The tick length is passed on because the blink counts its phase in it.
void TimeLinePanel::ShowTimes(int64_t elapsedSeconds, int32_t audioPositionMs, int tickMs) {
  labelTime->setText(ClockText(elapsedSeconds));
  LabelCountDown->setText(RemainingTimeText(audioPositionMs, tickMs));
}

void TimeLinePanel::ShowBarBeat(const QString& barBeat) { LabelTsig[1]->setText(barBeat); }

// The signature label shows the one of the tick before.
void TimeLinePanel::ShowMidiBeat(const QString& barBeat, int64_t tempo) {
  ShowBarBeat(barBeat);
  LabelCurrentMidiPos->setText(barBeat);
  LabelSignature->setText(LabelTsig[0]->text());
  LblTempo->setText(QString::number(tempo));
}

// The tablet's LabelSignature is not touched here; it takes this text at the next ShowMidiBeat.
void TimeLinePanel::ShowSignature(const QString& signature) { LabelTsig[0]->setText(signature); }

void TimeLinePanel::FollowPosition(int32_t percent) {
  // Moving the thumb during a drag would change the position that the jump reads at release.
  if (!SLIDERTIME_INSCROLL) SetTimeSlider(percent);
}

// The falling level stays with the caller, unlike the audio and second-track levels, which this
// panel keeps.
void TimeLinePanel::ShowMidiLevel(int32_t& level, double scale) { ShowLevel(ProgressControl2, level, scale); }

void TimeLinePanel::ShowAudioLevel() { ShowLevel(ProgressControl1, AudioLevel, 1.0); }

void TimeLinePanel::ShowSecondTrackLevel() { ShowLevel(ProgressControl3, SecondTrackLevel, 1.0); }

void TimeLinePanel::CentreCountDownBars(int width) {
  // A bar 400 wide in a window 1024 wide goes to 312.
  for (ExProgressBar* bar : {ExProgressBar1, ExProgressBar2}) look::MoveLeft(bar, look::Whole((width - bar->width()) / 2.0));
}

// TempoKeyPanel reckons a MIDI song's played tempo from the number at the start of this text.
QString TimeLinePanel::TempoText() const { return LblTempo->text(); }

QString TimeLinePanel::ElapsedText() const { return labelTime->text(); }

QString TimeLinePanel::CountDownText() const { return LabelCountDown->text(); }

// Replaces the level even by a lower one, while RaiseAudioLevel can just lift it: with 60 held, an
// incoming 40 is taken here but leaves 60 there.
void TimeLinePanel::TakeAudioLevel(int32_t level) { AudioLevel = level; }

void TimeLinePanel::TakeSecondTrackLevel(int32_t level) { SecondTrackLevel = level; }

void TimeLinePanel::RaiseAudioLevel(int32_t level) { AudioLevel = std::max(AudioLevel, level); }

}  // namespace tb
