/*
 * Turns a named command into calls on the song player, the song functions and the four panels held
 * by reference. Run is the one entry and picks the action by name; only the song volume and tempo
 * steps read the command's number. Playing, pausing and seeking ask for the current player at the
 * moment of use, and with no player they leave the song alone.
 */
#include "app/mainw/window_commands.h"

#include "app/mainw/crossfade_panel.h"
#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/tempo_key_panel.h"
#include "audio/audio_song_state.h"
#include "background/backtrack_player.h"
#include "midi/channel_mixing.h"
#include "midi/play_stop.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "songdb/booked_song.h"
#include "songs/key_level_commands.h"
#include "songs/song_player.h"
#include "songs/song_road.h"

namespace tb {

// The logo alone does not decide: with a song of another kind playing, pause and resume still work
// under it.
bool WindowCommands::NoSongShown() const {
  if (!lyric_.LogoShown()) return false;
  return PlayingSongKind() == kMidiSong;
}

void WindowCommands::pause_resume() {
  if (SongPlayer* player = CurrentPlayer(); player && !NoSongShown()) player->PauseResume();
}

// Stricter than pausing: under the logo no kind of song is sought. The keys go back even when
// nothing moved.
void WindowCommands::Seek(bool forward) {
  if (SongPlayer* player = CurrentPlayer(); player && !lyric_.LogoShown()) player->Seek(forward);
  lyric_.KeysBack();
}

void WindowCommands::Run(const Command& command) {
  using C = CommandName;
  switch (command.name) {
    case C::Play:
      BacktrackOnTransportStart();
      if (SongPlayer* player = CurrentPlayer()) player->Play();
      lyric_.KeysBack();
      break;
    case C::PauseResume: pause_resume(); break;
    case C::PlayOrPause:
      if (const SongPlayer* player = CurrentPlayer()) {
        const PlayerState state = player->State();
        // Starting goes through Run again, so the backtrack and the keys are handled as for Play.
        // An Unknown state does nothing.
        if (state == PlayerState::Stopped) Run({C::Play});
        else if (state != PlayerState::Unknown) pause_resume();
      }
      break;
    case C::Stop: StopSong(); break;
    case C::Next: PlayNextOrStop(); break;
    case C::PlayBooked:
      if (NextSongBooked()) LoadNextInList();
      break;
    case C::StopAfterCurrent: ClearBookedSong(); break;
    case C::Rewind: Seek(false); break;
    case C::FastForward: Seek(true); break;
    case C::Mix: {
      bool manual = false;
      mixing_.Mix_now(manual);
      break;
    }
    case C::Fade: mixing_.Fade_now(); break;
    // One command, two mutes: a loaded second track is muted unless a MIDI song plays; otherwise
    // the mixer's button is clicked.
    case C::MicOrSecondTrack:
      if (AudioState().SecondTrackLoaded && PlayingSongKind() != kMidiSong) ToggleSecondTrackMute();
      else mixer_.vbkMic_Click();
      break;
    case C::SoloDrums: SoloDrums(); break;
    case C::SoloBassAndDrums: SoloBassAndDrums(); break;
    case C::UnmuteAll: UnmuteAllChannels(); break;
    case C::SongVolume: StepSongVolume(command.number); break;
    case C::Tempo: tempoKey_.StepTempo(command.number); break;
    case C::TransposeUp: TransposeUp(); break;
    case C::TransposeDown: TransposeDown(); break;
  }
}

}  // namespace tb
