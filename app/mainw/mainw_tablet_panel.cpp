// What the tablet panel asks of the window.
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "app/mainw/mainw.h"
#include "core/numbered_kinds.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/music_stand.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"

namespace tb {
namespace {

SongKind PlayingKind() { return PlayingSongKind(); }

}  // namespace

void WindowWiring::ConnectTabletPanel() {
  QObject::connect(&main_.Tablet, &TabletPanel::KeySent, &main_, [this](int key, int shift) {
    int16_t code = int16_t(key);
    main_.Keys.HandleKeyCommand(code, int16_t(shift));
  });
  QObject::connect(&main_.Tablet, &TabletPanel::LoadFromListRequested, &main_, [this] { main_.Road.loadFromList(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PlayOrPauseRequested, &main_, [this] { TabletPlayOrPause(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PageRequested, &main_,
                   [this](int direction) { main_.SongList.PageSongGrid(direction, main_.OuterFrame.OuterWidthTwips()); });
  QObject::connect(&main_.Tablet, &TabletPanel::MixRequested, &main_, [this] {
    bool manual = false;
    main_.Mixing.Mix_now(manual);
  });
  QObject::connect(&main_.Tablet, &TabletPanel::ButtonDone, &main_, [this] { TabletButtonDone(); });
  QObject::connect(&main_.Tablet, &TabletPanel::Closed, &main_.Pad, &PadWindowPanel::SyncPadWindow);
}

// Whatever a tablet button did, the keyboard goes back to the window and a self-hiding
// panel waits its three seconds again.
void WindowWiring::TabletButtonDone() {
  main_.Keys.FocusPicture1();
  if (Settings().hideT) main_.Notify.TimerNotify.setInterval(3000);
}

void WindowWiring::TabletPlayOrPause() {
  switch (PlayingKind()) {
    case kVideoSong: {
      const int32_t status = Viz3od().Status(int16_t(AudioState().CurrentMainPlayer));
      status != audioctl::kNoFile && status != audioctl::kStopped ? main_.Transport.pause_resume() : main_.Transport.vbkPLAY_Click();
      break;
    }
    case kAudioSong: TransportFlags().JustStopped ? main_.Transport.vbkPLAY_Click() : main_.Transport.pause_resume(); break;
    case kMidiSong:
      PlaybackTimerRunning() || TransportFlags().Paused ? main_.Transport.pause_resume() : main_.Transport.vbkPLAY_Click();
      break;
    default: break;
  }
}

}  // namespace tb
