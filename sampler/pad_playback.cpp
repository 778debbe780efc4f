#include "sampler/pad_playback.h"

#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "audio/player_levels.h"
#include "sampler/sample_pads.h"
#include "core/program_reset.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int32_t kStopFadeMs = 1000;

bool displayActive = false;
bool panelVisible = false;
const ProgramStateReset displayReset("sampler_display", [] { displayActive = panelVisible = false; });

}  // namespace

bool& SamplerDisplayActive() { return displayActive; }
bool& SamplerVisible() { return panelVisible; }

void ApplyPadVolume(int pad) {
  SetAudioPlayerVolume(PadPlayer(pad), SamplePads()[size_t(pad)].Volume, -1);
}

void PlayPad(int pad) {
  if (pad < 1 || pad > kSamplePads) return;
  audioctl::AudioControl& ctl = Viz3od();
  const ProgramSettings& o = Settings();
  const SamplePad& p = SamplePads()[size_t(pad)];
  const int16_t player = PadPlayer(pad);
  if (!PadHasFile(p)) {
    ctl.Stop(player);
    return;
  }
  if (AudioState().SongRouted) {
    ctl.LoadRouted(player, p.FilePath, 1);
  } else {
    ctl.LoadFast(player, p.FilePath);
  }
  if (o.SampleMono) StopAllPads();
  if (o.AsioDriver && ctl.DriverKindOf(o.AudioDevice0ForDefault) == audioctl::kAsioDriver)
    ctl.Devices().SetPlayerChannel(player, o.Asout[1]);
  ApplyPadVolume(pad);
  if (p.Loop) {
    ctl.PlayLooped(player);
  } else {
    ctl.Play(player);
  }
}

void StopAllPads() {
  audioctl::AudioControl& ctl = Viz3od();
  const bool fade = Settings().smpfade;
  for (int pad = 1; pad <= kSamplePads; ++pad) {
    const int16_t player = PadPlayer(pad);
    if (fade) ctl.SetAutoFade(player, 0, kStopFadeMs, 1, 0);
    ctl.Stop(player);
    ctl.SetAutoFade(player, 0, 0, 1, 0);
  }
  SamplerDisplayActive() = false;
}

void ApplySampleComp(bool on) {
  Settings().SampleComp = on;
  for (int pad = 1; pad <= kSamplePads; ++pad) SetDxCompressor(PadPlayer(pad), on, false);
}

}  // namespace tb
