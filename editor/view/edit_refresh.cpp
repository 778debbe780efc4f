// The song editor's refresh timer: ten ticks a second while the panel is shown, each writing
// only what differs from what the song shows now.
#include <mutex>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

void SetColour(QLabel* label, const QColor& colour) {
  if (label->palette().color(QPalette::WindowText) == colour) return;
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

void Edit::TimerNotify_Timer() {
  if (SaveDialog().SaveDialogOpen) return;
  if (!isVisible()) return;
  SongKind kind = kNoSong;
  double position = 0;
  double factor = 1;
  {
    std::lock_guard lock(EngineMutex());
    const SongModel& m = Song();
    kind = m.SongKind;
    position = m.SongEventList[size_t(std::clamp(m.PlayIndex, 0, kEventSlots - 1))].EventTime;
    if (kind == kMidiSong && !m.msTimeBase) factor = LoadState().MsPerTickAverageTempo;
  }
  if (factor == 0) factor = 1;
  if (Label1->text() != HoverTimeText) Label1->setText(HoverTimeText);

  // The play cursor of the track view.
  int x = PictureEdit->CursorX;
  if (kind == kMidiSong) x = static_cast<int>(position / 250 * factor);
  else if (kind == kAudioSong) x = AudioState().SongPositionMs / 250;
  else if (kind == kVideoSong) x = Ui().VideoPositionMs / 250;
  if (x != PictureEdit->CursorX) {
    PictureEdit->CursorX = x;
    PictureEdit->update();
  }

  const LocatorState& s = Locators();
  for (int i = 0; i <= 10; ++i) {
    SetColour(labelStart[size_t(i)], i == s.StartLocator ? QColor(6, 122, 43) : QColor(70, 70, 70));
    SetColour(labelEnd[size_t(i)], i == s.EndLocator ? QColor(158, 33, 33) : QColor(70, 70, 70));
  }
  RefreshStrips();
  if (PictureMetrica->isVisible()) RefreshRulerStrip();
  int32_t timelinePosition = int32_t(position);
  if (kind == kAudioSong) timelinePosition = AudioState().SongPositionMs;
  else if (kind == kVideoSong) timelinePosition = Ui().VideoPositionMs;
  RefreshTimeline(kind, timelinePosition);
}

void Edit::RefreshStrips() {
  const ProgramSettings& o = Settings();
  const bool multitrack = AudioSide().MultitrackMode();
  const bool paused = TransportFlags().Paused;
  for (int i = 1; i <= 16; ++i) {
    const auto k = size_t(i);
    bool active = false, muted = false;
    int level = 0;
    {
      std::lock_guard lock(EngineMutex());
      ChannelEntry& c = Channels().ChannelState[k];
      active = c.ChannelActivity;
      muted = c.ChannelMute;
      level = c.LastVelocity;
      if (!o.novu && !multitrack) {
        // The level falls by 10 a tick; a held note keeps it at 20 while the song plays.
        level = level > 10 ? level - 10 : 0;
        if (active && level < 20 && !paused) level = 20;
        c.LastVelocity = static_cast<uint8_t>(level);
      }
    }
    if (!o.noled) SetColour(LabelEtCh[k], active ? QColor(192, 0, 0) : QColor(40, 53, 60));
    if (!o.novu && ProgressControlLev[k]->Position() != level) ProgressControlLev[k]->setPosition(uint8_t(level));
    RefreshStripSoundName(i);
    if (muted != (ChkMute[k]->Value() == 1)) ChkMute[k]->setValue(muted ? 1 : 0);
  }
}

}  // namespace tb
