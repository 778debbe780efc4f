/*
 * Puts a song's second track into its own player, then gives it the level, key and tempo of the
 * song already loaded. The steps run in that order: load, output channel, volume, main-window
 * controls with the key, and tempo last. Values of the MIDI side are copied once under the engine
 * lock and used after it is released, so events are raised without this code holding it.
 */
#include "audio/second_track.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "core/file_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// A copy taken under one lock, so the key, the tempo and the kind belong to the same moment of the
// song.
struct MidiSide {
  int32_t transpose = 0;
  double tempoRatio = 1.0;
  bool midiSong = false;
};

MidiSide ReadMidiSide() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  return {m.Transpose, m.TempoRatio, m.SongKind == kMidiSong};
}

}  // namespace

bool LoadSecondTrack(int16_t transposeSource) {
  AudioSongState& a = AudioState();
  const ProgramSettings& o = Settings();
  audioctl::AudioControl& ctl = Viz3od();
  CurrentSongParams& song = CurrentSongParamsSlot.Get();
  const bool embedded = a.SecondTrackEmbedded;
  // An embedded track is already in the player.
  if (!embedded) {
    const std::string path = song.SecondTrackPath();
    // Closed before the file is looked for, so a song whose track is missing does not keep the
    // previous song's track in the player.
    ctl.ClosePlayer(kSecondTrackPlayer);
    if (!FileExists(path)) return false;
    if (a.SecondTrackRouted)
      ctl.LoadRouted(kSecondTrackPlayer, path, o.AudioFastLoad ? 1 : 0);
    else if (o.AudioFastLoad)
      ctl.LoadFast(kSecondTrackPlayer, path);
    else
      ctl.Load(kSecondTrackPlayer, path);
  }
  if (o.AsioDriver && ctl.Devices().HasSeparateChannels(o.n2ndtrakAudio))
    ctl.Devices().SetPlayerChannel(kSecondTrackPlayer, o.Asout[3]);
  const int volume = song.SecondTrackVolume();
  // The stored level is one above the player's; a stored 0 still gives silence, not -1.
  SetAudioPlayerVolume(kSecondTrackPlayer, static_cast<int16_t>(std::max(0, volume - 1)), -1);
  const MidiSide midi = ReadMidiSide();
  if (Ui().MainWindowVisible) {
    midi::Raise(&midi::MidiEvents::SecondTrackShown, volume, !embedded);
    // The player's length is scaled by the tempo ratio: a length of 80000 at a ratio of 1.25 is
    // stored as 100000.
    a.SecondTrackLengthMs =
        static_cast<int32_t>(std::nearbyint(double(ctl.Length(kSecondTrackPlayer)) * a.TempoRatio));
    // The MIDI song and the audio song keep their key in the same transposition.
    if (transposeSource == -1 || transposeSource == 0) {
      // A tuning of 50 cents with a transposition of 2 gives the pitch 2.5, or 0.5 when n2ndnotrn
      // keeps the track out of the transposition.
      const float tune = float(o.AUDIOTUNE) / 100.0f;
      ctl.SetPitch(kSecondTrackPlayer, o.n2ndnotrn ? tune : tune + float(midi.transpose));
    }
    midi::Raise(&midi::MidiEvents::FocusRequested, midi::FocusTarget::Picture1);
  }
  // A MIDI song brings its own ratio; other kinds use the audio song's. A ratio of 0.9 becomes -10
  // percent. This is done whether or not the main window is visible.
  const double ratio = midi.midiSong ? midi.tempoRatio : double(a.TempoRatio);
  ctl.SetTempo(kSecondTrackPlayer, float(std::nearbyint(ratio * 100.0) - 100.0));
  return true;
}

}  // namespace tb
