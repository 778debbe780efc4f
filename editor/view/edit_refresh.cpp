// The song editor's refresh timer: ten ticks a second while the panel is shown, each writing
// only what differs from what the song shows now.

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "editor/save_dialog_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/edit_locators.h"
#include "editor/view/edit_mixer.h"
#include "editor/view/edit_score.h"
#include "editor/view/edit_timeline.h"
#include "editor/view/edit_track_view.h"
#include "midi/channel_commands.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"

namespace tb {
void Edit::TimerNotify_Timer() {
  if (SaveDialog().SaveDialogOpen) return;
  if (!isVisible()) return;
  const SongSnapshot m = ReadSongSnapshot();
  const SongKind kind = m.kind;
  const double position = m.playIndexTime;
  double factor = kind == kMidiSong && !m.msTimeBase ? m.msPerTick : 1;
  if (factor == 0) factor = 1;
  if (Label1->text() != HoverTimeText) Label1->setText(HoverTimeText);

  track_->FollowPlay(kind, position, factor);

  locators_->ShowStartAndEnd();
  strips_->RefreshStrips();
  if (score_->Shown()) score_->RefreshRulerStrip();
  int32_t timelinePosition = int32_t(position);
  if (kind == kAudioSong) timelinePosition = AudioState().SongPositionMs;
  else if (kind == kVideoSong) timelinePosition = Ui().VideoPositionMs;
  timeline_->RefreshTimeline(kind, timelinePosition);
}

}  // namespace tb
