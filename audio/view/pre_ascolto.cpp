/*
 * Plays the booked next song on the cue player and lets the user pick CuePoint, the shared start
 * position in milliseconds. Showing the panel checks the song's type and starts a timer that
 * refreshes the time and the slider; hiding it closes the player and stops the timer. FINISHED and
 * Discard both leave by hiding, but FINISHED keeps the cue point and Discard zeroes it. PLAY loads
 * the file afresh and starts at the cue point, and both Assign and the cue steps build on it.
 */
#include "audio/view/pre_ascolto.h"

#include <QHideEvent>
#include <QShowEvent>

#include <algorithm>
#include <cctype>
#include <array>
#include <cmath>
#include <exception>
#include <string_view>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/document_state.h"

namespace tb {
namespace {

using forms::Twips;

// Serves both as the step and as the margin REW and FW keep from the ends of the song.
constexpr int32_t kStepMs = 50;
constexpr int32_t kStatusPlaying = 1, kStatusPaused = 2, kStatusStopped = 3;
constexpr std::array<std::string_view, 9> kCueTypes{"MP3", "WAV", "CDG", "WMA", "MPG", "AVI", "FLV", "MP4", "WMV"};

// The cue player plays mono when the second output's routing is a mono one.
bool CueMonoLoad() { return Settings().Rout[2] != 0; }

QString TimeText(int32_t ms) { return QString::fromStdString(FormatTimeString(ms, true, false)); }

}  // namespace

PreAscolto::PreAscolto(QWidget* host, PreListenHost& mainWindow) : QWidget(host), host_(mainWindow) {
  setObjectName(QStringLiteral("PreAscolto1"));
  setAutoFillBackground(true);
  resize(Twips(6000), Twips(1500));

  labelTime = new QLabel(QStringLiteral("00:00:000"), this);
  labelTime->setGeometry(Twips(120), Twips(90), Twips(1500), Twips(285));
  labelPos = new QLabel(QStringLiteral("NO CUE"), this);
  labelPos->setGeometry(Twips(1740), Twips(90), Twips(1500), Twips(285));
  SliderAV = new CustomSlider(this);
  SliderAV->setGeometry(Twips(120), Twips(450), Twips(3600), Twips(315));
  SliderAV->setMin(0);
  SliderAV->setMax(100);
  SliderAV->setPos(0);
  Label19 = new QLabel(QStringLiteral("Gain"), this);
  Label19->setGeometry(Twips(3900), Twips(90), Twips(1900), Twips(285));
  Gain = new CustomSlider(this);
  Gain->setGeometry(Twips(3900), Twips(450), Twips(1900), Twips(315));
  Gain->setMin(0);
  Gain->setMax(200);
  Gain->setPos(100);

  CmdTestPlay = AddButton(QStringLiteral("Play"), 600);
  vbkPause = AddButton(QStringLiteral("Pause"), 720);
  vbkFlat1 = AddButton(QStringLiteral("Restart"), 840);
  RWk = AddButton(QStringLiteral("<<"), 420);
  FFk = AddButton(QStringLiteral(">>"), 420);
  SetP = AddButton(QStringLiteral("Cue"), 540);
  AssignButton = AddButton(QStringLiteral("Assign"), 780);
  CmdSET = AddButton(QStringLiteral("OK"), 480);
  CmdClose = AddButton(QStringLiteral("X"), 420);

  // A member run from a button hides the button meanwhile.
  connect(CmdTestPlay, &QPushButton::clicked, this, [this] {
    CmdTestPlay->hide();
    PLAY();
    CmdTestPlay->show();
    host_.FocusMainWindow();
  });
  connect(AssignButton, &QPushButton::clicked, this, [this] {
    AssignButton->hide();
    Assign();
    AssignButton->show();
  });
  connect(SetP, &QPushButton::clicked, this, [this] {
    SETLOC();
    host_.FocusMainWindow();
  });
  connect(RWk, &QPushButton::clicked, this, [this] {
    REW();
    host_.FocusMainWindow();
  });
  connect(FFk, &QPushButton::clicked, this, [this] {
    FW();
    host_.FocusDisplayPicture();
  });
  connect(vbkPause, &QPushButton::clicked, this, [this] {
    PAUSEPLAY();
    host_.FocusDisplayPicture();
  });
  connect(vbkFlat1, &QPushButton::clicked, this, [this] {
    STOPPLAY();
    host_.FocusDisplayPicture();
  });
  connect(CmdSET, &QPushButton::clicked, this, &PreAscolto::FINISHED);
  connect(CmdClose, &QPushButton::clicked, this, &PreAscolto::Discard);
  connect(SliderAV, &CustomSlider::Scroll, this, &PreAscolto::SliderAV_Scroll);
  connect(Gain, &CustomSlider::Scroll, this, &PreAscolto::Gain_Scroll);
  connect(Gain, &CustomSlider::DblClick, this, &PreAscolto::Gain_DblClick);

  TimerNotify = new QTimer(this);
  TimerNotify->setInterval(200);
  connect(TimerNotify, &QTimer::timeout, this, &PreAscolto::TimerNotify_Timer);
  // An explicit hide is needed because Qt would otherwise show this child together with its host.
  hide();
}

// The order of calls is the order on screen. Each button moves the next one by its width plus a
// gap of 60: the first stands at 120 and is 600 wide, so the second starts at 780.
QPushButton* PreAscolto::AddButton(const QString& text, int width) {
  // The buttons stand in one row, left to right.
  auto* button = new QPushButton(text, this);
  button->setGeometry(Twips(nextButtonLeft_), Twips(900), Twips(width), Twips(420));
  nextButtonLeft_ += width + 60;
  return button;
}

// Writes the capitals back into the booked slot, so "mp3" stays "MP3" for later readers such as
// MediaKindOfType in showEvent. An empty type matches nothing and gives false.
bool PreAscolto::TakesBookedType() {
  std::string& type = NextSongSlot().Type;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
  return std::find(kCueTypes.begin(), kCueTypes.end(), type) != kCueTypes.end();
}

void PreAscolto::PLAY() {
  if (!TakesBookedType()) {
    Discard();
    return;
  }
  try {
    audioctl::AudioControl& ctl = Viz3od();
    const std::string& path = NextSongSlot().File;
    // Both loaders report success as 0; any other value ends the attempt before seeking, with the
    // cue point untouched.
    const int32_t loaded = CueMonoLoad() ? ctl.LoadRouted(kCuePlayer, path, 1) : ctl.Load(kCuePlayer, path);
    if (loaded != 0) {
      labelTime->setText(QStringLiteral("invalid file"));
      return;
    }
    const ProgramSettings& o = Settings();
    if (o.AsioDriver && ctl.Devices().HasSeparateChannels(o.AudioDeviceSec1ForNoUse)) {
      ctl.Devices().SetPlayerChannel(kCuePlayer, o.Asout[2]);
    }
    // The seek has to come before Play, or the start of the file would be heard first.
    ctl.Seek(kCuePlayer, AudioPanels().CuePoint);
    ctl.Play(kCuePlayer);
  } catch (const std::exception&) {
    // Ends an exception here, with the same text as a failed load, so that it doesn't pass through
    // the Qt slot that called PLAY.
    labelTime->setText(QStringLiteral("invalid file"));
  }
}

// Starts and pauses at once, which leaves the song loaded and standing at the cue point.
void PreAscolto::Assign() {
  PLAY();
  Viz3od().Pause(kCuePlayer);
}

void PreAscolto::PAUSEPLAY() {
  // Read once for both tests: a second read after Pause could find the player paused and start it
  // again. A stopped player matches neither test and is left alone.
  const int32_t status = Viz3od().Status(kCuePlayer);
  if (status == kStatusPlaying) Viz3od().Pause(kCuePlayer);
  if (status == kStatusPaused) Viz3od().Play(kCuePlayer);
}

void PreAscolto::STOPPLAY() {
  Viz3od().Stop(kCuePlayer);
  Viz3od().Play(kCuePlayer);
}

void PreAscolto::ShowCuePoint() { labelPos->setText(TimeText(AudioPanels().CuePoint)); }

void PreAscolto::MoveCuePoint(int32_t byMs) {
  AudioPanels().CuePoint = AudioPanels().CuePoint + byMs;
  ShowCuePoint();
  // A playing song is reloaded and heard from the new point; a paused or stopped one only gets the
  // new number.
  if (Viz3od().Status(kCuePlayer) == kStatusPlaying) PLAY();
}

// The comparison is strict, so the point stays above zero: 51 goes to 1, while 50 stays.
void PreAscolto::REW() {
  if (AudioPanels().CuePoint > kStepMs) MoveCuePoint(-kStepMs);
}

// In a song of 60000 ms the limit is 59950: 59949 goes to 59999, while 59950 stays. With a length
// of 0 nothing moves.
void PreAscolto::FW() {
  if (AudioPanels().CuePoint < Viz3od().Length(kCuePlayer) - kStepMs) MoveCuePoint(kStepMs);
}

void PreAscolto::FREW() { Viz3od().Rewind(kCuePlayer); }

void PreAscolto::FFW() { Viz3od().FastForward(kCuePlayer); }

void PreAscolto::SETLOC() {
  AudioPanels().CuePoint = Viz3od().Position(kCuePlayer);
  labelPos->setText(QString::fromStdString(Viz3od().PositionText(kCuePlayer, 0, 1)));
}

void PreAscolto::FINISHED() { hide(); }

// Stops the player itself, because hiding a panel that isn't visible sends no hideEvent to close
// it.
void PreAscolto::Discard() {
  Viz3od().Stop(kCuePlayer);
  AudioPanels().CuePoint = 0;
  hide();
}

void PreAscolto::SliderAV_Scroll(int16_t Value) {
  // Value is a percentage: 50 in a song of 3000 ms seeks to 1500. The product is taken in double,
  // since length times 100 leaves the int32_t range at about six hours.
  const double ms = double(Viz3od().Length(kCuePlayer)) * Value / 100.0;
  Viz3od().Seek(kCuePlayer, static_cast<int32_t>(std::lround(ms)));
}

void PreAscolto::Gain_Scroll(int16_t Value) { Viz3od().SetGain(kCuePlayer, float(Value), 0); }

void PreAscolto::Gain_DblClick() {
  Gain->setPos(100);
  // Called directly, so the gain is applied whether or not setPos emits Scroll.
  Gain_Scroll(100);
}

void PreAscolto::TimerNotify_Timer() {
  const int32_t status = Viz3od().Status(kCuePlayer);
  if (status != 0 && status != kStatusStopped) {
    SliderAV->setPos(Viz3od().PositionPercent(kCuePlayer));
    labelTime->setText(TimeText(Viz3od().Position(kCuePlayer)));
  } else {
    labelTime->setText(QStringLiteral("-"));
    SliderAV->setPos(0);
  }
}

void PreAscolto::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance when the window is restored after
  // being minimised, and must not start the pre-listen again.
  if (event->spontaneous() || !Ui().MainWindowLoaded) return;
  if (!TakesBookedType()) {
    Discard();
    return;
  }
  // Runs before the kind is checked; a refusal below hides the panel, and hideEvent stops the
  // timer.
  TimerNotify->start();
  const uint8_t kind = MediaKindOfType(NextSongSlot().Type);
  if (kind != kAudioSong && kind != kVideoSong) {
    Discard();
    AudioPanels().PreListenActive = false;
    return;
  }
  AudioPanels().PreListenActive = true;
  // Only the label is reset: a cue point set earlier remains in AudioPanels(), and PLAY still
  // starts from it.
  labelPos->setText(QStringLiteral("NO CUE"));
}

void PreAscolto::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous() || !Ui().MainWindowLoaded) return;
  AudioPanels().PreListenActive = false;
  Viz3od().ClosePlayer(kCuePlayer);
  TimerNotify->stop();
  host_.FocusDisplayPicture();
}

}  // namespace tb
