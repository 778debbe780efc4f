// The music stand's auto-scroll: a timer that moves the stands' texts down, faster and in
// bigger steps with each of the four speeds.
#include <algorithm>

#include "app/mainw/music_stand_scroll.h"
#include "settings/program_settings.h"
#include "songs/music_stand.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr int kSlowestMs = 370;
constexpr int kFasterBy = 70;
constexpr int kShortestMs = 10;  // speeds beyond the four still leave the window time to work

int AutoScrollStep(int speed) {
  switch (speed) {
    case 0:
    case 1:
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

}  // namespace

void MusicStandScroll::Create(MusicStandBoxes& stands) {
  stands_ = &stands;
  TimerAutoLeggio.setInterval(200);
  connect(&TimerAutoLeggio, &QTimer::timeout, this, &MusicStandScroll::TimerAutoLeggio_Timer);
  connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerEnabled, this, [this] { TimerAutoLeggio.start(); });
  connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerDisabled, this, [this] { TimerAutoLeggio.stop(); });
}

void MusicStandScroll::TimerAutoLeggio_Timer() {
  const int speed = Settings().scrllTxt;
  TimerAutoLeggio.setInterval(std::max(kSlowestMs - kFasterBy * speed, kShortestMs));
  const int step = AutoScrollStep(speed);
  if (ScrollableText* stand = stands_->VisibleMainStand()) ScrollTextControl(*stand, 0, step, true);
  if (ScrollableText* stand = stands_->VisibleMonitorStand()) ScrollTextControl(*stand, 0, step, true);
}

void MusicStandScroll::Stop() { TimerAutoLeggio.stop(); }

}  // namespace tb
