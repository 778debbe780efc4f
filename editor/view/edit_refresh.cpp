// The song editor's refresh timer: ten ticks a second while the panel is shown, each writing
// only what differs from what the song shows now.
#include "editor/view/edit_refresh.h"

#include <QLabel>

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

EditRefreshTimer::EditRefreshTimer(Edit& edit) : QObject(&edit), edit_(edit) {
  Label1 = new QLabel(&edit);
  Label1->setGeometry(620, 194, 160, 16);
  TimerNotify.setInterval(100);
  connect(&TimerNotify, &QTimer::timeout, this, &EditRefreshTimer::TimerNotify_Timer);
}

void EditRefreshTimer::Start() { TimerNotify.start(); }

void EditRefreshTimer::Stop() { TimerNotify.stop(); }

// Does nothing while the panel is hidden, so a caller may use it after any edit without setting a
// hidden panel ticking.
void EditRefreshTimer::Resume() {
  if (edit_.isVisible()) TimerNotify.start();
}

void EditRefreshTimer::ShowHoverTime(const QString& text) { HoverTimeText = text; }

void EditRefreshTimer::ShowReadout(bool shown) { Label1->setVisible(shown); }

void EditRefreshTimer::TimerNotify_Timer() {
  // The timer keeps running while the dialog is open; its ticks just do nothing, so refreshing
  // picks up by itself once the flag is cleared.
  if (SaveDialog().SaveDialogOpen) return;
  if (!edit_.isVisible()) return;
  // Kind, position and time base come from one snapshot, so the factor below belongs to the same
  // song as the position.
  const SongSnapshot m = ReadSongSnapshot();
  const SongKind kind = m.kind;
  const double position = m.playIndexTime;
  // Milliseconds per unit of position: a MIDI song counted in ticks needs msPerTick, the other
  // cases use 1. A msPerTick of zero becomes 1 as well, so FollowPlay is not handed a zero factor.
  double factor = kind == kMidiSong && !m.msTimeBase ? m.msPerTick : 1;
  if (factor == 0) factor = 1;
  if (Label1->text() != HoverTimeText) Label1->setText(HoverTimeText);

  edit_.Track().FollowPlay(kind, position, factor);

  edit_.LocatorFrame().ShowStartAndEnd();
  edit_.MixerStrips().RefreshStrips();
  if (edit_.ScoreView().Shown()) edit_.ScoreView().RefreshRulerStrip();
  // Only a MIDI song takes the time line's position from the snapshot; audio and video songs
  // replace it with their own millisecond clocks.
  int32_t timelinePosition = int32_t(position);
  if (kind == kAudioSong) timelinePosition = AudioState().SongPositionMs;
  else if (kind == kVideoSong) timelinePosition = Ui().VideoPositionMs;
  edit_.Timeline().RefreshTimeline(kind, timelinePosition);
}

}  // namespace tb
