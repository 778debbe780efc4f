// The winding, recording and fade buttons of the transport row.
#include <QFrame>
#include <QLabel>

#include <cmath>
#include <mutex>

#include "controls/kaw_button.h"
#include "app/mainw/mainw.h"
#include "video/web_video.h"
#include "audio/view/record_contol.h"
#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/seek_chase.h"
#include "midi/song_model.h"
#include "songdb/song_state.h"
#include "video/video_transport.h"

namespace tb {
namespace {

// Four quarter notes in the song's time unit: ticks, or milliseconds at the current tempo.
double FourQuarters(const SongModel& m) {
  // At 120 beats a minute a quarter lasts 60000 / 120 = 500 ms, so the result is 2000 ms; in
  // ticks, a Ppqn of 480 gives 1920. A tempo of zero or less counts as 120, which also keeps the
  // division away from zero.
  const double quarter = m.msTimeBase ? 60000.0 / (m.SongBpm > 0 ? m.SongBpm : 120) : m.Ppqn;
  return 4 * quarter;
}

// What the recording panel asks of the main window.
class MainwRecordHost : public RecordPanelHost {
 public:
  explicit MainwRecordHost(Mainw& w) : w_(w) {}
  void ClearNextSong() override {
    emit midi::Events().CaptionChanged(midi::Caption::TitleNext, "STOP");
    emit midi::Events().CaptionChanged(midi::Caption::Interpreter2, "");
    emit midi::Events().CaptionChanged(midi::Caption::Author2, "");
  }
  void PlayFromBeginning() override {
    AudioState().StartPositionMs = 1;
    w_.vbkPLAY_Click();
  }
  // The tb:: is needed: a plain StopSong() would find this method itself and recurse without end.
  void StopSong() override { tb::StopSong(); }
  // Undoes the three setEnabled(false) calls of VbkRec_Click; the panels hidden there stay hidden.
  void EnableBottomControls() override {
    w_.FrameBottom->setEnabled(true);
    w_.StatusBar.FrameStatus->setEnabled(true);
    w_.ImageTablet->setEnabled(true);
  }

 private:
  Mainw& w_;
};

// The MIDI song's position four quarters on (forward) or back.
int32_t WindTarget(bool forward) {
  // Position, time base and tempo are read under one lock, so the target comes from one state of
  // the song. The lock is released on return, before the caller starts its jump.
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  return static_cast<int32_t>(std::nearbyint(m.SongPosition + (forward ? 1 : -1) * FourQuarters(m)));
}

}  // namespace

void Mainw::vbkFF_Click() {
  if (!LogoShown()) {
    // At most one branch fits the song's kind. Forward winding chases to the target, where
    // vbkRw_Click jumps to it. With the logo shown nothing winds, but the focus still goes back to
    // the sink.
    if (Song().SongKind == kMidiSong) ChaseToTime(WindTarget(true));
    if (Song().SongKind == kAudioSong) ForwardAudioSong();
    if (Song().SongKind == kVideoSong) video::VideoFastForward();
    if (Song().SongKind == kWebVideoSong) video::ForwardYoutube();
  }
  FocusPicture1();
}

void Mainw::vbkRw_Click() {
  if (!LogoShown()) {
    if (Song().SongKind == kMidiSong) JumpToTime(WindTarget(false));
    if (Song().SongKind == kAudioSong) RewindAudioSong();
    if (Song().SongKind == kVideoSong) video::VideoRewind();
    if (Song().SongKind == kWebVideoSong) video::RewindYoutube();
  }
  FocusPicture1();
}

void Mainw::vbkFade_Click() { Fade_now(); }

void Mainw::VbkRec_Click() {
  // Host and panel are made at the first press and then kept. The host comes first because the
  // panel is given a reference to it, so it must live as long as the panel does.
  if (!RecordContol1) {
    RecordHost = std::make_unique<MainwRecordHost>(*this);
    RecordContol1 = new RecordContol(this, *RecordHost);
    // Centred across the window and just under the status bar: a window 1024 wide and a panel 400
    // wide give a left of 312. This happens once, so later presses don't move the panel.
    RecordContol1->move((width() - RecordContol1->width()) / 2, StatusBar.FrameStatus->height());
  }
  RecordContol1->show();
  RecordContol1->raise();
  FrameMixer->hide();
  Tablet.FrameTablet->hide();
  SongList.FrameList->hide();
  PreAscolto1->hide();
  ImageTablet->setEnabled(false);
  FrameBottom->setEnabled(false);
  StatusBar.FrameStatus->setEnabled(false);
  // The title names one file inside the folder, whatever characters it holds.
  RecordContol1->RECORD_FILENAME(RecordingFilePath(Paths().MediaAndTextPath, CurrentSongSlot().Title));
  StopSong();
}

}  // namespace tb
