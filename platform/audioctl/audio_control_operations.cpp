// The deck operations of the audio control: equaliser band gains, reverse, the effects and
// waveform sub-objects, end marks, the fader, tags and the editor-fed player; the reads of a
// player's key, gain and effects and its export to WAV.
#include <algorithm>
#include <cmath>

#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/media_decoder.h"

namespace tb::audioctl {

void AudioControl::SetEqBandGain(int16_t player, float frequency, float gain) {
  if (Valid(player)) players_[player]->Effects().SetEqBandGain(frequency, gain);
}

// Returns 0 only when the player takes the change, and 1 for an unknown player or a refusal. A
// refusal is reported on the calling thread before this returns, so a listener may be called while
// the caller is still inside SetReverse.
int32_t AudioControl::SetReverse(int16_t player, int32_t on) {
  if (!Valid(player)) return 1;
  if (players_[player]->SetReverse(on != 0)) return 0;
  std::string refusal;
  if (players_[player]->TakeReverseRefusal(&refusal))
    Tell([&](AudioControlEvents& e) { e.ReverseRefused(player, refusal); });
  return 1;
}

int32_t AudioControl::ReverseState(int16_t player) { return Valid(player) && players_[player]->Reversed() ? 1 : 0; }

void AudioControl::ClearEndMarks(int16_t player, int32_t) {
  if (Valid(player)) players_[player]->ClearEndMarks();
}

// A negative time is ignored and leaves the marks as they are; 0 is accepted.
void AudioControl::SetEndMark(int16_t player, int32_t, int32_t ms) {
  if (Valid(player) && ms >= 0) players_[player]->SetEndMark(ms);
}

void AudioControl::SetFaderLevel(int16_t player, float level, int32_t) {
  if (Valid(player)) players_[player]->SetFader(level, 0);
}

// Shares SetFader with SetFaderLevel, which passes 0 ms. A negative duration is raised to 0, so
// -50 acts like SetFaderLevel.
void AudioControl::SlideFader(int16_t player, int32_t ms, float to, int32_t, int32_t, int32_t) {
  if (Valid(player)) players_[player]->SetFader(to, std::max(0, ms));
}

std::string AudioControl::TagText(int16_t player, int32_t field) {
  if (!Valid(player) || (field != 1 && field != 8)) return {};
  // A background load may still be opening the file, so the path is read only after the wait. An
  // unsupported field has already returned without waiting.
  players_[player]->WaitOpened();
  MediaDecoder dec;
  if (players_[player]->Path().empty() || !dec.OpenTags(players_[player]->Path())) return {};
  return dec.Tag(field == 1 ? "artist" : "composer");
}

// A null sound is refused before the player is touched, so whatever it held stays loaded.
int32_t AudioControl::LoadEditorSound(int16_t player, SharedSound sound) {
  if (!Valid(player) || !sound) return kLoadFailed;
  players_[player]->LoadSound(std::move(sound));
  return 0;
}

void DeckEffects::SetUnit(int16_t deck, int32_t on) {
  if (!owner_.Valid(deck)) return;
  states_[deck].unit = on != 0;
  Apply(deck);
}

// Records the wish in the deck's state even while the unit switch is off, then lets Apply work out
// what sounds. Null params keep the effect's present settings, as the two Off calls need.
void DeckEffects::Switch(int16_t deck, int effect, bool on, const SweepParams* params) {
  if (!owner_.Valid(deck)) return;
  State& s = states_[deck];
  (effect == kAutoWah ? s.autoWah : s.phaser) = on;
  // Set before Apply, so an effect being switched on starts with its new values.
  if (params) owner_.players_[deck]->Effects().SetParams(effect, params);
  Apply(deck);
}

// An effect runs only when both its own flag and the unit switch are on. With the unit off,
// AutoWahOn leaves the effect disabled but remembered; a later SetUnit(deck, 1) enables it without
// another AutoWahOn.
void DeckEffects::Apply(int16_t deck) {
  const State& s = states_[deck];
  PlayerEffects& fx = owner_.players_[deck]->Effects();
  fx.SetEnabled(kAutoWah, s.unit && s.autoWah);
  fx.SetEnabled(kPhaser, s.unit && s.phaser);
}

void DeckEffects::AutoWahOn(int16_t deck, int32_t, float dry, float wet, float feedback, float rate, float range,
                            float frequency, int32_t) {
  // The values are matched by position and are all floats, so a swapped pair would still compile.
  const SweepParams p{dry, wet, feedback, rate, range, frequency};
  Switch(deck, kAutoWah, true, &p);
}

void DeckEffects::PhaserOn(int16_t deck, int32_t, float dry, float wet, float feedback, float rate, float range,
                           float frequency, int32_t) {
  const SweepParams p{dry, wet, feedback, rate, range, frequency};
  Switch(deck, kPhaser, true, &p);
}

void DeckEffects::AutoWahOff(int16_t deck) { Switch(deck, kAutoWah, false, nullptr); }
void DeckEffects::PhaserOff(int16_t deck) { Switch(deck, kPhaser, false, nullptr); }
int32_t DeckEffects::AutoWahState(int16_t deck) const { return StateOf(deck, kAutoWah); }
int32_t DeckEffects::PhaserState(int16_t deck) const { return StateOf(deck, kPhaser); }

// Reports the remembered flag, not what is heard: it gives 1 for an effect held silent by the unit
// switch. A deck never switched gives 0, and find adds no entry for it.
int32_t DeckEffects::StateOf(int16_t deck, int effect) const {
  const auto it = states_.find(deck);
  if (it == states_.end()) return 0;
  return (effect == kAutoWah ? it->second.autoWah : it->second.phaser) ? 1 : 0;
}

void Waveforms::BeforeAnalysis(int16_t deck) {
  std::unique_ptr<WaveformAnalysis> stopping;
  {
    std::lock_guard lock(mutex_);
    auto it = running_.find(deck);
    if (it != running_.end()) {
      stopping = std::move(it->second);
      running_.erase(it);
    }
  }
  stopping.reset();  // joins the worker outside the lock, which its results take
  // Only now: a worker ending meanwhile may have stored its result.
  std::lock_guard lock(mutex_);
  results_.erase(deck);
}

void Waveforms::Analyse(int16_t deck, int32_t) {
  if (!owner_.Valid(deck)) return;
  // Ends the deck's earlier run first, so its late result cannot overwrite the new one.
  BeforeAnalysis(deck);
  AudioPlayer& player = *owner_.players_[deck];
  player.WaitOpened();
  auto analysis = std::make_unique<WaveformAnalysis>();
  auto progress = [this, deck](int percent) {
    owner_.Tell([&](AudioControlEvents& e) { e.AnalysisProgress(deck, percent); });
  };
  auto done = [this, deck](const WaveformResult& result) {
    {
      // The lock covers the store alone. It is released before the listener is told, because a
      // listener that calls Peaks or Tempo takes the same non-recursive mutex.
      std::lock_guard lock(mutex_);
      results_[deck] = result;
    }
    owner_.Tell([&](AudioControlEvents& e) {
      // The tempo comes before the end report, and is left out when none was found.
      if (result.bpm > 0) e.TempoDetected(deck, result.bpm);
      e.AnalysisEnded(deck);
    });
  };
  // A player fed with a sound in memory is analysed from that sound; otherwise the worker gets the
  // file's path.
  if (SharedSound sound = player.Sound()) {
    analysis->Start(std::move(sound), progress, done);
  } else {
    analysis->Start(player.Path(), progress, done);
  }
  std::lock_guard lock(mutex_);
  running_[deck] = std::move(analysis);
}

std::vector<float> Waveforms::Peaks(int16_t deck) const {
  std::lock_guard lock(mutex_);
  const auto it = results_.find(deck);
  return it != results_.end() ? it->second.peaks : std::vector<float>{};
}

std::vector<float> Waveforms::RangePeaks(int16_t deck, int32_t fromMs, int32_t toMs, int width) const {
  std::lock_guard lock(mutex_);
  const auto it = results_.find(deck);
  if (it == results_.end() || width <= 0 || toMs <= fromMs) return {};
  const std::vector<float>& peaks = it->second.peaks;
  std::vector<float> columns(size_t(width), 0.0f);
  // Milliseconds per column, kept fractional so rounding does not build up across the view. For
  // 1000..2000 ms in 4 columns it is 250, and column 1 covers 1250..1500; if a slot were 100 ms,
  // that column would take the highest of slots 12, 13 and 14.
  const double span = double(toMs - fromMs) / width;
  for (int c = 0; c < width; ++c) {
    const auto first = int64_t((fromMs + span * c) / WaveformAnalysis::kPeakMs);
    // A column narrower than a slot still shows the slot it lies in.
    const int64_t last = std::max(first + 1, int64_t((fromMs + span * (c + 1)) / WaveformAnalysis::kPeakMs));
    // The bounds skip slots before the start and past the end of the sound, leaving such columns
    // at 0.
    for (int64_t k = std::max<int64_t>(first, 0); k < last && k < int64_t(peaks.size()); ++k)
      columns[size_t(c)] = std::max(columns[size_t(c)], peaks[size_t(k)]);
  }
  return columns;
}

float Waveforms::Tempo(int16_t deck) const {
  std::lock_guard lock(mutex_);
  const auto it = results_.find(deck);
  return it != results_.end() ? it->second.bpm : 0;
}

// The analyses are moved out under the lock and destroyed on return, after it is released, since a
// worker that is finishing needs the lock to store its result. Stored results remain.
void Waveforms::StopAll() {
  std::map<int, std::unique_ptr<WaveformAnalysis>> stopping;
  {
    std::lock_guard lock(mutex_);
    stopping.swap(running_);
  }
}

}  // namespace tb::audioctl

namespace tb::audioctl {

int16_t AudioControl::KeyShift(int16_t player) {
  // Rounds to the nearest whole semitone, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return Valid(player) ? int16_t(std::lround(players_[player]->PitchSemitones())) : 0;
}

void AudioControl::GainOf(int16_t player, float* gain, int32_t) {
  if (gain) *gain = Valid(player) ? players_[player]->Gain() : 100.0f;
}

bool AudioControl::EffectOn(int16_t player, int32_t effect) {
  return Valid(player) && players_[player]->Effects().Enabled(effect);
}

void AudioControl::EffectParams(int16_t player, int32_t effect, void* record) {
  if (Valid(player)) players_[player]->Effects().Params(effect, record);
}

int32_t AudioControl::ExportToWav(int16_t player, const std::string& path, int32_t, int32_t) {
  if (!Valid(player)) return kLoadFailed;
  if (export_.Busy()) return kExportBusy;
  // Wraps a report for the worker, which runs it after this method has returned; hence the
  // captures by value. Tell looks up the listener at each call, so one replaced during the export
  // gets no further reports.
  auto raise = [this, player](auto call) {
    return [this, player, call] {
      Tell([&](AudioControlEvents& e) { call(e, player); });
    };
  };
  PlayerExport::Events events;
  events.started = raise([](AudioControlEvents& e, int p) { e.ExportStarted(p); });
  events.finished = raise([](AudioControlEvents& e, int p) { e.ExportFinished(p); });
  events.progress = [this, player](int percent) {
    Tell([&](AudioControlEvents& e) { e.ExportProgress(player, percent); });
  };
  // A MIDI file takes precedence over anything the player itself holds.
  if (!midiFiles_[player].empty()) {
    auto midi = std::make_unique<synth::MidiFileRender>();
    if (!midi->Open(midiFiles_[player], renderFonts_, renderLevels_)) return kLoadFailed;
    return export_.Start(std::move(midi), path, std::move(events)) ? 0 : kExportBusy;
  }
  AudioPlayer& from = *players_[player];
  from.WaitOpened();
  // The export renders a second player, so the live one keeps its own position. The settings below
  // are taken once, and later changes to the live player's do not reach the export. The fader
  // level is not carried over.
  auto copy = std::make_unique<AudioPlayer>();
  if (from.Sound()) {
    copy->LoadSound(from.Sound());
  } else if (!from.IsLoaded() || from.Path().empty() || !copy->Load(from.Path())) {
    return kLoadFailed;
  }
  copy->SetVolume(from.Volume());
  copy->SetGain(from.Gain());
  copy->SetBalance(from.Balance());
  copy->SetTempoPercent(from.TempoPercent());
  copy->SetPitchSemitones(from.PitchSemitones());
  copy->SetRatePercent(from.RatePercent());
  copy->Effects().CopySettings(from.Effects());
  // Start can still refuse after the earlier Busy check, so its answer decides the result.
  return export_.Start(std::move(copy), path, std::move(events)) ? 0 : kExportBusy;
}

}  // namespace tb::audioctl
