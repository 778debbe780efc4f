#include "app/audio_lyric_wiring.h"

#include <QObject>

#include "audio/audio_song_state.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/display_frame.h"
#include "karaoke/engine_start_state.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "songs/audio_song_play.h"

namespace tb {

void WireAudioLyricRequests() {
  static QObject context;
  static bool wired = false;
  if (wired) return;
  wired = true;
  midi::MidiEvents& m = midi::Events();
  QObject::connect(&m, &midi::MidiEvents::AudioLyricsLoadRequested, &context, &LoadAudioLyricsChords);
  QObject::connect(&m, &midi::MidiEvents::AudioLyricsSeekRequested, &context, &SeekAudioLyrics);
  QObject::connect(&m, &midi::MidiEvents::ShowSongTextFileRequested, &context, &ShowSongTextFile);
  // A MIDI song's play start and its seeks take the count-downs back to its first sing start.
  QObject::connect(&m, &midi::MidiEvents::ResetSongDisplayCountersRequested, &context, ResetSingStartCountdowns);
  QObject::connect(&m, &midi::MidiEvents::MelodyNoteCounterClearRequested, &context, ResetSingStartCountdowns);
  // The display tick steps a started or moved song from its first event: the song before
  // may have been stepped far beyond it, and the first line break would be lost.
  QObject::connect(&m, &midi::MidiEvents::DisplayTimerIndexClearRequested, &context, RestartDisplaySteps);
}

void FollowAudioSongLyrics(int32_t positionMs) {
  AudioState().SongPositionMs = positionMs;
  KaraokeDisplayTick();
}

}  // namespace tb
