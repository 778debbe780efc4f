#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "medley/medley_export.h"
#include "medley/medley_model.h"

namespace tb::audioctl {
class AudioControl;
}

namespace tb::medley {

// The test play of the medley: the parts one after another on the two players of the
// window's own audio control, alternately, so that a part fades out on one player while the
// next fades in on the other. The window calls it from its buttons, its timer and the
// players' events, all on its own thread, and shows what it leaves in the state.
class MedleyTestPlay {
 public:
  // The range of a track's waveform view as it stands.
  using Selection = std::function<TrackPart(int track)>;

  MedleyTestPlay(MedleyState& state, audioctl::AudioControl& players, const TrackEditors& editors,
                 Selection selection)
      : state_(state), players_(players), editors_(editors), selection_(std::move(selection)) {}

  // The part of the current track (`PlayMedleyPart`) on the other player.
  void PlayMedleyPart(int track);
  // Resumes paused players, or plays from the current track.
  void Start();
  void Pause();
  void Stop();  // at once, without a fade-out
  void StepForward();
  void StepBack();
  // The players' events: the end mark before the fade-out was passed, the player ended. Only
  // the test player's count: the other one may still be fading out the part before.
  void EndMarkReached(int player);
  void PlayerEnded(int player);
  // The timer's tick: lengths, where the test play stands, the next part at a part's end, the
  // lyrics of what plays (the current track's editor or the test player). True while
  // something plays.
  bool Tick();

 private:
  void Next();
  void StopEditors();
  MedleyState& state_;
  audioctl::AudioControl& players_;
  TrackEditors editors_;
  Selection selection_;
};

// The song's lyrics made ready to follow a playback from fromMs: the lines emptied, the song's
// own read and the lyrics moved to fromMs.
void PrepareMedleyLyrics(const std::string& path, int32_t fromMs);
// The lyrics at the position of what plays, which becomes the karaoke's audio position.
void FollowMedleyLyrics(int32_t positionMs);

}  // namespace tb::medley
