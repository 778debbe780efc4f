/*
 * Passes a new tempo ratio on to whatever plays the song: song state is touched under the engine
 * mutex, while players, recorder and style player are told outside it.
 */
#include "songs/tempo_ratio.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "video/video_transport.h"

namespace tb {

void ApplyMidiTempoRatio(double ratio) {
  double bpm = 0;
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.TempoRatio = ratio;
    // The step is scaled from the clock period, not from its last value, so repeated calls don't
    // compound: 1.5 always gives one and a half periods.
    m.StepMs = ClockPeriodMs() * ratio;
    bpm = m.SongBpm * ratio;
  }
  if (AudioSide().SecondTrackOn()) Viz3od().SetTempo(kSecondTrackPlayer, float(TempoPercent(float(ratio))));
  if (RunFlags().MidiRecordingOn) RecordTempo();
  if (StylePlayerRunning()) emit midi::Events().StyleTempoRequested(bpm);
}

void ApplyMediaTempoRatio(float ratio) {
  AudioState().TempoRatio = ratio;
  SetAudioTempo(ratio);
  SongKind kind = kNoSong;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
  }
  // The sound already has the new ratio here; without the setting the picture's tempo is left
  // alone.
  if (kind == kVideoSong && Settings().vlctempo) video::SetVideoTempo(ratio);
}

}  // namespace tb
