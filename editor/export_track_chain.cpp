// The tracks of an audio export rendered again from their files: each player's settings
// replayed on the offline editors, the further tracks mixed into the main one.
#include "editor/export_track_chain.h"

#include <algorithm>
#include <initializer_list>

#include "audio/audio_song_state.h"
#include "audio/track_eq_bands.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "karaoke/mp3_plus_tag.h"
#include "platform/audioctl/player_effects.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"

namespace tb {
namespace {

using soundedit::kDone;
using soundedit::SoundEditor;

constexpr int kAllChannels = 255, kLeftChannels = 85, kRightChannels = 170;
// An embedded second track of at most this many bytes holds no sound.
constexpr size_t kLeastEmbeddedBytes = 1025;

// The operations on one editor in order, until one does not end done.
class Steps {
 public:
  Steps(ExportChainContext& c, SoundEditor& e) : c_(c), e_(e) {}
  template <typename Op>
  Steps& operator()(Op op) {
    if (result_ == kDone) result_ = c_.run(e_, [&] { return op(e_); });
    return *this;
  }
  int32_t Result() const { return result_; }

 private:
  ExportChainContext& c_;
  SoundEditor& e_;
  int32_t result_ = kDone;
};

TrackRenderSettings ReadPlayer(int16_t player, std::initializer_list<int> effects) {
  audioctl::AudioControl& ctl = Viz3od();
  TrackRenderSettings s;
  s.KeyShift = ctl.KeyShift(player);
  s.TempoChange = ctl.TempoReading(player);
  for (int id : effects) {
    if (!ctl.EffectOn(player, id)) continue;
    TrackEffect e{id, {}};
    ctl.EffectParams(player, id, e.Record.data());
    s.Effects.push_back(e);
  }
  return s;
}

static_assert(sizeof(audioctl::EchoParams) <= sizeof(TrackEffect::Record) &&
              sizeof(audioctl::WavesReverbParams) <= sizeof(TrackEffect::Record) &&
              sizeof(audioctl::ParamEqParams) <= sizeof(TrackEffect::Record) &&
              sizeof(audioctl::DistortionParams) <= sizeof(TrackEffect::Record));

bool KeySpans(const ExportChainContext& c) { return c.exportEvents && !c.keyChanges.empty(); }

// The key, with the key-change spans of accepted events: each span by the track's shift plus
// its own; before the first span the track's shift alone. Without spans a tempo change takes
// the key along in its own pass (what lies between is linear: the sound is the same).
void Pitch(ExportChainContext& c, Steps& steps, float shift, float tempo, bool spans) {
  auto pitch = [&](int32_t from, int32_t to, float semitones) {
    if (semitones != 0) steps([=](SoundEditor& e) { return e.ShiftPitch(from, to, semitones); });
  };
  if (!spans) {
    if (tempo == 0) pitch(0, -1, shift);
    return;
  }
  pitch(0, c.keyChanges.front().Start, shift);
  for (const KeyChangeSpan& span : c.keyChanges) pitch(span.Start, span.End, shift + float(span.Amount));
}

// The tempo, with the key when the spans did not take it.
void Tempo(Steps& steps, float percent, float shift, bool spans) {
  if (percent != 0) steps([=](SoundEditor& e) { return e.ChangeTempo(0, -1, percent, spans ? 0 : shift); });
}

void Volume(Steps& steps, int32_t from, int32_t to, int channels, float level) {
  steps([=](SoundEditor& e) { return e.ChangeVolume(from, to, channels, level); });
}

// A level with the track's pan: off the centre each side takes its share.
void PannedLevel(Steps& steps, float level, uint8_t pan) {
  if (pan == 64) return Volume(steps, 0, -1, kAllChannels, level);
  const float left = std::min(1.0f, 1.0f + float(64 - pan) * 0.0157f);
  const float right = std::min(1.0f, float(pan) * 0.0157f);
  Volume(steps, 0, -1, kLeftChannels, level * left);
  Volume(steps, 0, -1, kRightChannels, level * right);
}

// The level, or with accepted events the volume spans at their own values.
void SpannedLevel(ExportChainContext& c, Steps& steps, float level, bool secondTrack) {
  if (!c.exportEvents || c.volumes.empty()) return Volume(steps, 0, -1, kAllChannels, level);
  Volume(steps, 0, c.volumes.front().Start, kAllChannels, level);
  for (const VolumeSpan& span : c.volumes)
    Volume(steps, span.Start, span.End, kAllChannels, float(secondTrack ? span.SecondVolume : span.Volume));
}

void Equaliser(Steps& steps) {
  const std::array<int32_t, 3>& gains = CurrentSongSettings().Eq;
  steps([&](SoundEditor& e) {
    for (size_t b = 0; b < gains.size(); ++b)
      e.AddEqBand(kTrackEqBands[b].centre, kTrackEqBands[b].width, float(gains[b]));
    return kDone;
  });
  if (std::any_of(gains.begin(), gains.end(), [](int32_t g) { return g != 0; }))
    steps([](SoundEditor& e) { return e.ApplyEqualiser(0, -1); });
}

void Effects(Steps& steps, const TrackRenderSettings& s) {
  for (const TrackEffect& fx : s.Effects)
    steps([&](SoundEditor& e) { return e.ApplyEffect(0, -1, fx.Id, fx.Record.data()); });
}

int32_t MixIntoMain(ExportChainContext& c, int32_t from, int32_t at) {
  return c.run(c.main, [&] { return c.main.MixIn(c.track, from, -1, 100.0f, at); });
}

}  // namespace

TrackRenderSettings ReadMainTrackSettings() {
  const AudioSongState& a = AudioState();
  const int16_t player = a.CurrentMainPlayer;
  TrackRenderSettings s = ReadPlayer(player, {audioctl::kEcho, audioctl::kWavesReverb, audioctl::kParamEq,
                                              audioctl::kDistortion});
  if (a.MultitrackLoaded) {
    s.Level = MultitrackTrack()[0].TrackVolume;
    s.Pan = MultitrackTrack()[0].TrackPan;
  } else {
    s.Level = float(Settings().AudioVol);
  }
  float gain = 100;
  Viz3od().GainOf(player, &gain, 0);
  s.GainAdjust = (gain - 100) * (s.Level / 100);
  return s;
}

int32_t RunMainTrackChain(ExportChainContext& c, const TrackRenderSettings& mainTrack) {
  Steps steps(c, c.main);
  const bool spans = KeySpans(c);
  Pitch(c, steps, mainTrack.KeyShift, mainTrack.TempoChange, spans);
  const float level = mainTrack.Level + mainTrack.GainAdjust;
  if (AudioState().MultitrackLoaded && mainTrack.Pan != 64)
    PannedLevel(steps, level, mainTrack.Pan);
  else
    SpannedLevel(c, steps, level, false);
  Tempo(steps, mainTrack.TempoChange, mainTrack.KeyShift, spans);
  if (const int32_t vocal = CurrentSongSettings().VocalRemover; vocal != 0)
    steps([=](SoundEditor& e) { return e.RemoveVocals(0, -1, float(vocal)); });
  Equaliser(steps);
  Effects(steps, mainTrack);
  return steps.Result();
}

int32_t RunMultitrackChain(ExportChainContext& c, const TrackRenderSettings& mainTrack) {
  const bool archive = AudioState().MultitrackFile;
  const auto& tracks = MultitrackTrack();
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (int i = 1; i < std::min<int>(map.TrackCount, 16); ++i) {
    const MultitrackTrackEntry& t = tracks[size_t(i)];
    // An archive's tracks are read from it once its main track was unpacked.
    if (!FileExists(archive ? tracks[0].TrackPath : t.TrackPath)) continue;
    Steps steps(c, c.track);
    steps([&](SoundEditor& e) {
      return archive ? e.LoadArchiveEntry(MultitrackPath(), Settings().MultitrackArchivePassword, t.TrackPath)
                     : e.Load(t.TrackPath);
    });
    PannedLevel(steps, float(t.TrackVolume) + mainTrack.GainAdjust, t.TrackPan);
    const TrackRenderSettings s = ReadPlayer(map.Players[size_t(i)], {});
    Equaliser(steps);
    Pitch(c, steps, s.KeyShift, s.TempoChange, false);
    Tempo(steps, s.TempoChange, s.KeyShift, false);
    if (steps.Result() != kDone) return steps.Result();
    if (c.status) c.status("Tmt Elab: " + t.TrackName);
    if (const int32_t r = MixIntoMain(c, 0, 0); r != kDone) return r;
  }
  return kDone;
}

bool HasExportedSecondTrack() {
  const AudioSongState& a = AudioState();
  return a.SecondTrackLoaded && (a.SecondTrackEmbedded || FileExists(CurrentSongSettings().SecondTrackFile));
}

int32_t RunSecondTrackChain(ExportChainContext& c, const std::string& songFile) {
  const AudioSongState& a = AudioState();
  const SongSettings& song = CurrentSongSettings();
  // What the load gives is not checked: a track that did not load mixes in nothing.
  int32_t loaded = kDone;
  if (a.SecondTrackEmbedded) {
    const std::vector<uint8_t> bytes = ReadMp3PlusTrack(songFile);
    if (bytes.size() > kLeastEmbeddedBytes)
      loaded = c.run(c.track, [&] { return c.track.LoadMemory(bytes.data(), bytes.size()); });
    else
      c.track.CloseSound();
  } else {
    loaded = c.run(c.track, [&] { return c.track.Load(song.SecondTrackFile); });
  }
  if (loaded == soundedit::kCancelled) return loaded;
  TrackRenderSettings s = ReadPlayer(kSecondTrackPlayer, {audioctl::kEcho, audioctl::kWavesReverb, audioctl::kParamEq});
  if (Settings().n2ndnotrn) s.KeyShift = 0;
  Steps steps(c, c.track);
  const bool spans = KeySpans(c);
  Pitch(c, steps, s.KeyShift, s.TempoChange, spans);
  SpannedLevel(c, steps, float(song.SecondTrackVolume), true);
  Tempo(steps, s.TempoChange, s.KeyShift, spans);
  Effects(steps, s);
  if (steps.Result() != kDone) return steps.Result();
  // Before the start the track's head is dropped; after it the track enters that late.
  const int32_t offset = a.SecondTrackOffsetMs;
  return offset < 1 ? MixIntoMain(c, -offset, 0) : MixIntoMain(c, 0, offset);
}

}  // namespace tb
