// What the tablet panel asks of the window.
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include <mutex>

#include "app/mainw/mainw.h"
#include "core/numbered_kinds.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/music_stand.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"

namespace tb {
namespace {

SongKind PlayingKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

}  // namespace

void Mainw::ConnectTabletPanel() {
  connect(&Tablet, &TabletPanel::KeySent, this, [this](int key, int shift) {
    int16_t code = int16_t(key);
    Keys.HandleKeyCommand(code, int16_t(shift));
  });
  connect(&Tablet, &TabletPanel::LoadFromListRequested, this, &Mainw::loadFromList);
  connect(&Tablet, &TabletPanel::PlayOrPauseRequested, this, &Mainw::TabletPlayOrPause);
  connect(&Tablet, &TabletPanel::PageRequested, this, [this](int direction) { SongList.PageSongGrid(direction, OuterWidthTwips()); });
  connect(&Tablet, &TabletPanel::MixRequested, this, [this] {
    bool manual = false;
    Mixing.Mix_now(manual);
  });
  connect(&Tablet, &TabletPanel::ButtonDone, this, &Mainw::TabletButtonDone);
  connect(&Tablet, &TabletPanel::Closed, &Pad, &PadWindowPanel::SyncPadWindow);
}

// Whatever a tablet button did, the keyboard goes back to the window and a self-hiding
// panel waits its three seconds again.
void Mainw::TabletButtonDone() {
  Keys.FocusPicture1();
  if (Settings().hideT) Notify.TimerNotify.setInterval(3000);
}

void Mainw::TabletPlayOrPause() {
  switch (PlayingKind()) {
    case kVideoSong: {
      const int32_t status = Viz3od().Status(int16_t(AudioState().CurrentMainPlayer));
      status != audioctl::kNoFile && status != audioctl::kStopped ? Transport.pause_resume() : Transport.vbkPLAY_Click();
      break;
    }
    case kAudioSong: TransportFlags().JustStopped ? Transport.vbkPLAY_Click() : Transport.pause_resume(); break;
    case kMidiSong: PlaybackTimerRunning() || TransportFlags().Paused ? Transport.pause_resume() : Transport.vbkPLAY_Click(); break;
    default: break;
  }
}

}  // namespace tb
