#include "audio/booked_preload.h"

#include "audio/audio_song_state.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/notice_events.h"
#include "settings/program_settings.h"

namespace tb {

void PreloadBookedAudioSong(const std::string& path) {
  AudioSongState& a = AudioState();
  const ProgramSettings& o = Settings();
  if (path.size() < 3 || a.LinkedVideo || a.BookedLinkedVideo || UpperLastThree(path) == "ZIP" || o.Wasapi) return;
  // A multitrack song plays its tracks on both song players, and a crossfade still sounds
  // the old song on the idle one: a load there would cut them off.
  if (a.MultitrackLoaded || Ui().CrossfadeRunning) return;
  midi::Notice("Loading...");
  const int16_t p = a.CurrentMainPlayer == kSongPlayerA ? kSongPlayerB : kSongPlayerA;
  audioctl::AudioControl& ctl = Viz3od();
  if (o.AudioFastLoad) {
    a.SongRouted ? ctl.LoadRouted(p, path, 1) : ctl.LoadFast(p, path);
  } else {
    // Until the control reports the end of the load; the window starts no crossfade meanwhile.
    a.PreloadPending = true;
    if (o.AsyncPreload) {
      const int32_t result = a.SongRouted ? ctl.LoadRouted(p, path, 0) : ctl.LoadInBackground(p, path);
      if (result != 0) a.PreloadPending = false;
    } else {
      a.SongRouted ? ctl.LoadRouted(p, path, 0) : ctl.Load(p, path);
    }
  }
  a.Preloaded = true;
  a.PreloadedPath = path;
}

}  // namespace tb
