/*
 * Steps a medley preview through its tracks, swapping between two players so that consecutive
 * parts can overlap. PlayMedleyPart loads and starts one part; an end mark, a player's end or Tick
 * then calls Next, which moves CurrentTrack on and comes back to PlayMedleyPart. TestPlayer names
 * the player of the newest part and flips with each part started, so work on the outgoing part has
 * to come before Next.
 */
#include "medley/medley_test_play.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "karaoke/audio_lyric_playback.h"
#include "karaoke/audio_lyrics_chords.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"

namespace tb::medley {

namespace {
constexpr int32_t kPlaying = 1, kPaused = 2;
}

void MedleyTestPlay::PlayMedleyPart(int track) {
  // The range is read from the view of CurrentTrack but stored in track, so the two must agree;
  // Start and Next pass CurrentTrack.
  MedleyTrack& current = state_.MedleyTracks[size_t(state_.CurrentTrack)];
  if (current.FadeOutMs > current.PartLengthMs) current.FadeOutMs = 0;
  const TrackPart range = selection_(state_.CurrentTrack);
  MedleyTrack& t = state_.MedleyTracks[size_t(track)];
  t.PartStartMs = range.start;
  t.PartEndMs = range.end;
  // A track without a sound or a part is passed over at once: its player would otherwise
  // sound the part it played before.
  soundedit::SoundEditor* editor = editors_[size_t(track)];
  if (!editor || editor->LengthMs() <= 0 || t.PartEndMs <= 0) {
    // Next calls back here, so a run of empty tracks is skipped by recursion, which ends at the
    // last track.
    Next();
    return;
  }
  state_.TestPlayer = int16_t(1 - state_.TestPlayer);
  const int16_t p = state_.TestPlayer;
  editor->FeedPlayer(players_, p);
  players_.Seek(p, t.PartStartMs);
  players_.SetAutoFade(p, 0, t.FadeOutMs, 1, 0);
  players_.ClearEndMarks(p, 0);
  // A part ending at 10000 with a fade-out of 1000 gets its mark at 9000, where the next part
  // starts. If the fade-out reaches back to 0 or beyond, no mark is set and Tick moves on at the
  // end instead.
  if (t.PartEndMs - t.FadeOutMs > 0) players_.SetEndMark(p, 0, t.PartEndMs - t.FadeOutMs);
  // Silenced before Play, so that the part is not heard at full level before the slide begins.
  if (t.FadeInMs > 0) players_.SetFaderLevel(p, 0.0f, 0);
  players_.Play(p);
  if (t.FadeInMs > 0) players_.SlideFader(p, t.FadeInMs, 100.0f, 0, 1, 1);
  PrepareMedleyLyrics(t.TrackFilePath, t.PartStartMs);
}

void MedleyTestPlay::StopEditors() {
  for (soundedit::SoundEditor* e : editors_)
    if (e) e->Stop();
}

void MedleyTestPlay::Start() {
  const bool paused0 = players_.Status(0) == kPaused, paused1 = players_.Status(1) == kPaused;
  if (paused0 || paused1) {
    if (paused0) players_.Resume(0);
    if (paused1) players_.Resume(1);
    return;
  }
  StopEditors();
  players_.Stop(0);
  players_.Stop(1);
  PlayMedleyPart(state_.CurrentTrack);
}

void MedleyTestPlay::Pause() {
  players_.Pause(0);
  players_.Pause(1);
  for (soundedit::SoundEditor* e : editors_)
    if (e) e->Pause();
}

void MedleyTestPlay::Stop() {
  // Stop fades out over the auto fade set by PlayMedleyPart, so that is cleared first.
  players_.SetAutoFade(state_.TestPlayer, 0, 0, 1, 0);
  players_.Stop(0);
  players_.Stop(1);
  StopEditors();
  SeekAudioLyrics(0);
}

void MedleyTestPlay::StepForward() {
  players_.FastForward(state_.TestPlayer);
  SeekAudioLyrics(players_.Position(state_.TestPlayer));
}

void MedleyTestPlay::StepBack() {
  players_.Rewind(state_.TestPlayer);
  SeekAudioLyrics(players_.Position(state_.TestPlayer));
}

void MedleyTestPlay::Next() {
  if (state_.CurrentTrack >= kMedleyTracks - 1) return;
  ++state_.CurrentTrack;
  PlayMedleyPart(state_.CurrentTrack);
}

void MedleyTestPlay::EndMarkReached(int player) {
  if (player != state_.TestPlayer) return;
  // Must precede Next, which flips TestPlayer: afterwards this would stop the part just started.
  players_.Stop(state_.TestPlayer);  // fades out over the part's fade-out
  Next();
}

void MedleyTestPlay::PlayerEnded(int player) {
  if (player == state_.TestPlayer) Next();
}

bool MedleyTestPlay::Tick() {
  std::array<int32_t, kMedleyTracks> lengths{};
  for (size_t i = 0; i < editors_.size(); ++i) lengths[i] = editors_[i] ? editors_[i]->LengthMs() : 0;
  state_.ComputeLengths(lengths);
  state_.ElapsedMs = 0;
  if (players_.Status(state_.TestPlayer) == kPlaying) {
    state_.TestPositionMs = players_.Position(state_.TestPlayer);
    if (soundedit::SoundEditor* e = editors_[size_t(state_.CurrentTrack)]) e->MoveCursor(state_.TestPositionMs);
    state_.ComputeElapsed();
    if (state_.TestPositionMs > state_.MedleyTracks[size_t(state_.CurrentTrack)].PartEndMs) {
      players_.Stop(state_.TestPlayer);
      Next();
    }
  }
  // Looked up only now, since Next may have changed both the track and the test player.
  const soundedit::SoundEditor* e = editors_[size_t(state_.CurrentTrack)];
  const bool editorPlays = e && e->State() == kPlaying;
  if (!editorPlays && players_.Status(state_.TestPlayer) != kPlaying) return false;
  FollowMedleyLyrics(editorPlays ? e->PositionMs() : players_.Position(state_.TestPlayer));
  return true;
}

void PrepareMedleyLyrics(const std::string& path, int32_t fromMs) {
  {
    std::lock_guard lock(EngineMutex());
    ClearLinesAndChords();
    // Keeps FollowMedleyLyrics from advancing the lyrics until the flag is set again.
    Lyrics().SyllablesTimed = false;
  }
  LoadAudioLyricsChords(path, false);
  SeekAudioLyrics(fromMs);
}

void FollowMedleyLyrics(int32_t positionMs) {
  AudioState().SongPositionMs = positionMs;
  if (Lyrics().SyllablesTimed && !AudioState().HasCdg) AdvanceAudioLyrics(positionMs);
}

}  // namespace tb::medley
