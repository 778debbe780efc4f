/*
 * Carries the program's Tse_ calls to the library in use: the one set by SetTseLibrary, otherwise
 * the single FluidTse. FluidTse turns them into FluidRenderer calls, converting scales and channel
 * numbers on the way. An engine start takes the synth Prepare loaded or loads one itself, then
 * adds the renderer to an audio stream; a stop takes it out again. Preparing and SendSynthMidi
 * concern FluidTse alone.
 */
#include "platform/synth/tse_library.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#include "platform/os/machine.h"

namespace tb::synth {
namespace {

// Null means the FluidSynth library. The pointer is not owned: whoever sets it keeps the object
// alive while calls can reach it.
std::atomic<TseLibrary*> gLibrary{nullptr};
// Null means the main output. Read when an engine starts, so a running one stays on its stream.
std::atomic<audio::AudioStream*> gStream{nullptr};

// The extension is compared without regard to case, and at least one character must precede it:
// "a.SF2" passes if readable, ".sf2" alone does not.
bool IsSoundFontPath(const std::string& path) {
  if (path.size() < 5) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  return (ext == ".sf2" || ext == ".sf3") && ::access(path.c_str(), R_OK) == 0;
}

// A sound set that is no SoundFont of ours stands for the built-in set: the default one.
std::vector<std::string> SoundSetFonts(const std::string& soundSetPath) {
  if (IsSoundFontPath(soundSetPath)) return {soundSetPath};
  return {};
}

// Prepare and Tse_Init_engine both go through this, so their counts compare equal: prepared with 0
// and started with 64, the prepared synth still fits.
int EnginePolyphony(int polyphony) { return polyphony > 0 ? polyphony : 64; }

std::vector<SoundFontSource> Files(const std::vector<std::string>& fonts) {
  std::vector<SoundFontSource> sources;
  for (const std::string& path : fonts) sources.push_back({path, nullptr});
  return sources;
}

}  // namespace

// The stream holds a pointer to renderer_, which must be taken out before the member is destroyed.
FluidTse::~FluidTse() { Tse_Stop_engine(0); }

void FluidTse::Tse_Init_engine(int device, int /*buffer*/, int volume, int polyphony, int effectMode,
                               int16_t /*asio*/, std::string& soundSetPath, const std::string&,
                               const std::string&, int, int /*light*/, int16_t /*oneSide*/,
                               int16_t /*extraPack*/) {
  // A restart detaches the renderer from the stream before its synth is replaced; with no engine
  // running this does nothing.
  Tse_Stop_engine(0);
  const std::vector<std::string> fonts = SoundSetFonts(soundSetPath);
  polyphony = EnginePolyphony(polyphony);
  // get() waits for a load still under way and empties the future, so a prepared synth serves one
  // start at most, even when it turns out not to match.
  LoadedSynth loaded = preparing_.synth.valid() ? preparing_.synth.get() : LoadedSynth();
  // What was prepared for another sound set or polyphony is of no use.
  if (preparing_.fonts != fonts || preparing_.polyphony != polyphony) loaded = LoadedSynth();
  if (!loaded.Loaded()) loaded = FluidRenderer::Load(Files(fonts), polyphony);
  // On failure nothing is attached and running_ stays false, so Send refuses messages and a later
  // stop has nothing to undo.
  if (!renderer_.StartLoaded(std::move(loaded))) return;
  device_ = device;
  effectMode_ = effectMode;
  // Volume is a percentage: 100 gives gain 1.0, and 250 is held to 200, gain 2.0.
  renderer_.SetMasterGain(std::clamp(volume, 0, 200) / 100.0f);
  for (int b = 0; b < FluidRenderer::kBuses; ++b) renderer_.SetBusPan(b, 0);
  // Kept in stream_ so that the stop removes the renderer from this same stream, even if
  // SetTseStream has named another since.
  stream_ = gStream.load() ? gStream.load() : &audio::MainOutput();
  stream_->AddSource(&renderer_);
  running_ = true;
}

void FluidTse::Prepare(const std::string& soundSetPath, int polyphony) {
  // One still loading is waited for as its future is replaced.
  preparing_.fonts = SoundSetFonts(soundSetPath);
  preparing_.polyphony = EnginePolyphony(polyphony);
  // Made ahead of its start, the synth leaves the processors to the windows first.
  preparing_.synth = std::async(std::launch::async, [sources = Files(preparing_.fonts), p = preparing_.polyphony] {
    // Runs on the worker, which works on its own copies of the sources and polyphony and never
    // touches preparing_.
    os::RunBehindOtherWork();
    return FluidRenderer::Load(sources, p);
  });
}

// A zero wait only polls. With nothing prepared, or the synth already taken by a start, the answer
// is true as well.
bool FluidTse::Prepared() {
  return !preparing_.synth.valid() || preparing_.synth.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The renderer leaves the stream before it is stopped, so the stream does not go on drawing from a
// stopped synth. A second stop returns at once, and stream_ is set whenever running_ is true.
void FluidTse::Tse_Stop_engine(int) {
  if (!running_) return;
  running_ = false;
  stream_->RemoveSource(&renderer_);
  renderer_.Stop();
}

bool FluidTse::Send(const uint8_t* bytes, size_t n) { return running_ && renderer_.SendMidi(bytes, n); }

void FluidTse::Tse_midi_send_data(int kind, const Bytes12& b) { SendDataAt(kind, b, 0); }

void FluidTse::SendDataAt(int kind, const Bytes12& b, int64_t dueNs) {
  // Kinds not listed are ignored. A channel message goes out as three bytes whatever its status,
  // the third being the caller's padding for a two-byte one.
  switch (kind) {
    case 3:
    case 128: renderer_.SendMidi(b.data(), 3, dueNs); break;
    case 12: {
      // Looks for the closing F7 so that the zero padding is not sent: F0 7E 7F 09 01 F7 stops at
      // n = 5 and sends 6 bytes. Without an F7 in the twelve bytes nothing is sent.
      size_t n = 0;
      while (n < b.size() && b[n] != 0xF7) ++n;
      if (n < b.size()) renderer_.SendMidi(b.data(), n + 1, dueNs);
      break;
    }
    case 129:
      for (uint8_t ch = 0; ch < 16; ++ch) {
        // Controller 120 is All Sound Off; channel index 9 gives B9 78 00. The caller's bytes are
        // not used, and all sixteen messages share one due time.
        const uint8_t off[3] = {uint8_t(0xB0 | ch), 120, 0};
        renderer_.SendMidi(off, 3, dueNs);
      }
      break;
  }
}

// The sends are the library's 0..255 scale; FluidSynth's reverb level is 0..1 and its
// chorus level 0..10 with 2 as the usual amount.
void FluidTse::Tse_Set_RevSend(int reverb, int chorus) {
  // Room, damping and width are fixed here, so this call replaces those set by Tse_Set_RevSend_Ex.
  // A chorus send of 128 gives about 2, 255 gives 4.
  renderer_.SetReverb(std::clamp(reverb, 0, 255) / 255.0, 0.6, 0.3, 0.8);
  renderer_.SetChorus(std::clamp(chorus, 0, 255) / 255.0 * 4);
}

// p1 is the reverb time in ms, p3 the high-frequency limit in Hz (0 none); p2 widens the
// room; p4 has no counterpart in FluidSynth's reverb.
void FluidTse::Tse_Set_RevSend_Ex(int reverb, int chorus, int p1, int p2, int p3, int) {
  // 2650 ms gives room 0.5; 535 ms or less stays at 0.05, 5000 or more at 1. A limit of 4000 Hz
  // gives damping 0.6, and p2 = 500 gives width 1.0.
  const double room = std::clamp((p1 - 300) / 4700.0, 0.05, 1.0);
  const double damp = p3 <= 0 ? 0.0 : std::clamp(1.0 - p3 / 10000.0, 0.0, 1.0);
  const double width = std::clamp(0.5 + p2 / 1000.0, 0.0, 3.0);
  renderer_.SetReverb(std::clamp(reverb, 0, 255) / 255.0, room, damp, width);
  renderer_.SetChorus(std::clamp(chorus, 0, 255) / 255.0 * 4);
}

// Feedback %, left ms, right ms, cross-over flag.
void FluidTse::Tse_SetDelayParam(int p1, int p2, int p3, int p4) {
  renderer_.SetDelay(float(p1), float(p2), float(p3), p4 != 0);
}

void FluidTse::Tse_Set_FineTuning(int cents) { renderer_.SetFineTuning(cents); }
void FluidTse::Tse_Set_Poly(int polyphony) { renderer_.SetPolyphony(polyphony); }
void FluidTse::Tse_Set_EffMode(int mode) { effectMode_ = mode; }

void FluidTse::Tse_SetDrumCH(int16_t channel, int drum) {
  // Callers count channels from 1, the renderer from 0: 10 becomes 9. Numbers outside 1 to 16 are
  // ignored.
  if (channel >= 1 && channel <= 16) renderer_.SetDrumChannel(channel - 1, drum != 0);
}

// In these four the number goes on unchanged as the bus index, without the shift Tse_SetDrumCH
// makes.
void FluidTse::Tse_SetDistCH(int16_t channel, int16_t value) { renderer_.SetBusDistortion(channel, value); }
void FluidTse::Tse_SetPhaserCH(int16_t channel, int16_t value) { renderer_.SetBusPhaser(channel, value); }
void FluidTse::Tse_SetCompressorCH(int16_t channel, int16_t value) { renderer_.SetBusCompressor(channel, value); }
void FluidTse::Tse_SetFilterCH(int16_t channel, int16_t value) { renderer_.SetBusFilter(channel, value); }

void FluidTse::Tse_Compressor(int on, float gain, float threshold, float ratio) {
  renderer_.SetMasterCompressor(on != 0, gain, threshold, ratio);
}

void FluidTse::Tse_ParamEq(int on, float frequency, float gain, float width) {
  renderer_.SetMasterParamEq(on != 0, frequency, gain, width);
}

// Band setting and on/off switch arrive in separate calls; each is remembered and both are sent
// every time, so their order does not matter.
void FluidTse::Tse_EqualizerInitBands(int16_t bands) {
  eqBands_ = std::clamp<int>(bands, 0, 3);
  renderer_.SetEqEnabled(eqOn_, eqBands_);
}

void FluidTse::Tse_EquEanbled(int on) {
  eqOn_ = on != 0;
  renderer_.SetEqEnabled(eqOn_, eqBands_);
}

void FluidTse::Tse_SetEqualizer(const std::array<int, 10>& gains) { renderer_.SetEqGains(gains.data(), 3); }

void FluidTse::Tse_setSingleBand(int16_t band, int16_t frequency, int16_t width) {
  renderer_.SetEqBand(band, frequency, width);
}

void FluidTse::Tse_setStreamPan(int16_t stream, int pan) { renderer_.SetBusPan(stream, float(pan)); }
void FluidTse::Tse_setChannelOutput(int16_t channel, int16_t output) { renderer_.SetBusOutput(channel, output); }

FluidTse& FluidSynthLibrary() {
  // The stream is made first so that it outlives the library at exit.
  audio::MainOutput();
  // Built on the first call, once even if threads race for it. Its destructor still uses the
  // stream when an engine is running.
  static FluidTse library;
  return library;
}

TseLibrary& Tse() {
  // Loaded once, so the test and the use see the same pointer even if SetTseLibrary runs between
  // them.
  TseLibrary* lib = gLibrary.load();
  return lib ? *lib : FluidSynthLibrary();
}

// Only redirects later calls; an engine running in the previous library is not stopped.
void SetTseLibrary(TseLibrary* library) { gLibrary.store(library); }

void PrepareTseEngine(const std::string& soundSetPath, int polyphony) {
  if (!gLibrary.load()) FluidSynthLibrary().Prepare(soundSetPath, polyphony);
}
// With another library set there is nothing to wait for, so the answer is true without creating
// the FluidSynth one.
bool TseEnginePrepared() { return gLibrary.load() || FluidSynthLibrary().Prepared(); }
void SetTseStream(audio::AudioStream* stream) { gStream.store(stream); }

// Goes past Tse(): a library set by SetTseLibrary does not see these bytes.
bool SendSynthMidi(const uint8_t* bytes, size_t n) { return FluidSynthLibrary().Send(bytes, n); }

void Tse_Init_engine(int device, int buffer, int volume, int polyphony, int effectMode, int16_t asio,
                     std::string& soundSetPath, const std::string& empty1, const std::string& empty2,
                     int minusOne, int light, int16_t oneSide, int16_t extraPack) {
  Tse().Tse_Init_engine(device, buffer, volume, polyphony, effectMode, asio, soundSetPath, empty1, empty2,
                        minusOne, light, oneSide, extraPack);
}
// Each of these forwards looks the library up anew, so a change of library holds from the next
// call on.
void Tse_Stop_engine(int zero) { Tse().Tse_Stop_engine(zero); }
void Tse_midi_send_data(int kind, const TseLibrary::Bytes12& bytes) { Tse().Tse_midi_send_data(kind, bytes); }
void Tse_Set_RevSend(int reverb, int chorus) { Tse().Tse_Set_RevSend(reverb, chorus); }
void Tse_Set_RevSend_Ex(int reverb, int chorus, int p1, int p2, int p3, int p4) {
  Tse().Tse_Set_RevSend_Ex(reverb, chorus, p1, p2, p3, p4);
}
void Tse_SetDelayParam(int p1, int p2, int p3, int p4) { Tse().Tse_SetDelayParam(p1, p2, p3, p4); }
void Tse_Set_FineTuning(int cents) { Tse().Tse_Set_FineTuning(cents); }
void Tse_Set_Poly(int polyphony) { Tse().Tse_Set_Poly(polyphony); }
void Tse_Set_EffMode(int mode) { Tse().Tse_Set_EffMode(mode); }
void Tse_SetDrumCH(int16_t channel, int drum) { Tse().Tse_SetDrumCH(channel, drum); }
void Tse_SetDistCH(int16_t channel, int16_t value) { Tse().Tse_SetDistCH(channel, value); }
void Tse_SetPhaserCH(int16_t channel, int16_t value) { Tse().Tse_SetPhaserCH(channel, value); }
void Tse_SetCompressorCH(int16_t channel, int16_t value) { Tse().Tse_SetCompressorCH(channel, value); }
void Tse_SetFilterCH(int16_t channel, int16_t value) { Tse().Tse_SetFilterCH(channel, value); }
void Tse_Compressor(int on, float gain, float threshold, float ratio) { Tse().Tse_Compressor(on, gain, threshold, ratio); }
void Tse_ParamEq(int on, float frequency, float gain, float width) { Tse().Tse_ParamEq(on, frequency, gain, width); }
void Tse_EqualizerInitBands(int16_t bands) { Tse().Tse_EqualizerInitBands(bands); }
void Tse_EquEanbled(int on) { Tse().Tse_EquEanbled(on); }
void Tse_SetEqualizer(const std::array<int, 10>& gains) { Tse().Tse_SetEqualizer(gains); }
void Tse_setSingleBand(int16_t band, int16_t frequency, int16_t width) { Tse().Tse_setSingleBand(band, frequency, width); }
void Tse_setStreamPan(int16_t stream, int pan) { Tse().Tse_setStreamPan(stream, pan); }
void Tse_setChannelOutput(int16_t channel, int16_t output) { Tse().Tse_setChannelOutput(channel, output); }

}  // namespace tb::synth
