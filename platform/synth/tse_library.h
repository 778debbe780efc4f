#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "platform/synth/fluid_renderer.h"

namespace tb::synth {

// The synth library: the program's MIDI synthesizer, reached through its Tse_ functions.
// Ours is FluidSynth rendered by FluidRenderer into the program's one output stream.
// Tests put a recording library in its place (SetTseLibrary).
//
// Dispatch kinds of Tse_midi_send_data: 3 channel message, 128 the same sent direct,
// 12 system exclusive (F0 .. F7, zero-padded), 129 all sound off on every channel.
class TseLibrary {
 public:
  using Bytes12 = std::array<uint8_t, 12>;
  virtual ~TseLibrary() = default;
  virtual void Tse_Init_engine(int device, int buffer, int volume, int polyphony, int effectMode,
                               int16_t asio, std::string& soundSetPath, const std::string& empty1,
                               const std::string& empty2, int minusOne, int light, int16_t oneSide,
                               int16_t extraPack) = 0;
  virtual void Tse_Stop_engine(int zero) = 0;
  virtual void Tse_midi_send_data(int kind, const Bytes12& bytes) = 0;
  // The same message due at a moment of the monotonic clock (0: now).
  virtual void SendDataAt(int kind, const Bytes12& bytes, int64_t dueNs) = 0;
  // Forgets the timed messages that have not sounded yet.
  virtual void DropPending() = 0;
  virtual void Tse_Set_RevSend(int reverb, int chorus) = 0;
  virtual void Tse_Set_RevSend_Ex(int reverb, int chorus, int p1, int p2, int p3, int p4) = 0;
  virtual void Tse_SetDelayParam(int p1, int p2, int p3, int p4) = 0;
  virtual void Tse_Set_FineTuning(int cents) = 0;
  virtual void Tse_Set_Poly(int polyphony) = 0;
  virtual void Tse_Set_EffMode(int mode) = 0;
  virtual void Tse_SetDrumCH(int16_t channel, int drum) = 0;
  virtual void Tse_SetDistCH(int16_t channel, int16_t value) = 0;
  virtual void Tse_SetPhaserCH(int16_t channel, int16_t value) = 0;
  virtual void Tse_SetCompressorCH(int16_t channel, int16_t value) = 0;
  virtual void Tse_SetFilterCH(int16_t channel, int16_t value) = 0;
  virtual void Tse_Compressor(int on, float gain, float threshold, float ratio) = 0;
  virtual void Tse_ParamEq(int on, float frequency, float gain, float width) = 0;
  virtual void Tse_EqualizerInitBands(int16_t bands) = 0;
  virtual void Tse_EquEanbled(int on) = 0;
  virtual void Tse_SetEqualizer(const std::array<int, 10>& gains) = 0;
  virtual void Tse_setSingleBand(int16_t band, int16_t frequency, int16_t width) = 0;
  virtual void Tse_setStreamPan(int16_t stream, int pan) = 0;
  virtual void Tse_setChannelOutput(int16_t channel, int16_t output) = 0;
};

// The FluidSynth library.
class FluidTse : public TseLibrary {
 public:
  ~FluidTse() override;
  void Tse_Init_engine(int device, int buffer, int volume, int polyphony, int effectMode, int16_t asio,
                       std::string& soundSetPath, const std::string& empty1, const std::string& empty2,
                       int minusOne, int light, int16_t oneSide, int16_t extraPack) override;
  void Tse_Stop_engine(int zero) override;
  void Tse_midi_send_data(int kind, const Bytes12& bytes) override;
  void SendDataAt(int kind, const Bytes12& bytes, int64_t dueNs) override;
  void DropPending() override { renderer_.DropPendingMidi(); }
  void Tse_Set_RevSend(int reverb, int chorus) override;
  void Tse_Set_RevSend_Ex(int reverb, int chorus, int p1, int p2, int p3, int p4) override;
  void Tse_SetDelayParam(int p1, int p2, int p3, int p4) override;
  void Tse_Set_FineTuning(int cents) override;
  void Tse_Set_Poly(int polyphony) override;
  void Tse_Set_EffMode(int mode) override;
  void Tse_SetDrumCH(int16_t channel, int drum) override;
  void Tse_SetDistCH(int16_t channel, int16_t value) override;
  void Tse_SetPhaserCH(int16_t channel, int16_t value) override;
  void Tse_SetCompressorCH(int16_t channel, int16_t value) override;
  void Tse_SetFilterCH(int16_t channel, int16_t value) override;
  void Tse_Compressor(int on, float gain, float threshold, float ratio) override;
  void Tse_ParamEq(int on, float frequency, float gain, float width) override;
  void Tse_EqualizerInitBands(int16_t bands) override;
  void Tse_EquEanbled(int on) override;
  void Tse_SetEqualizer(const std::array<int, 10>& gains) override;
  void Tse_setSingleBand(int16_t band, int16_t frequency, int16_t width) override;
  void Tse_setStreamPan(int16_t stream, int pan) override;
  void Tse_setChannelOutput(int16_t channel, int16_t output) override;

  // Loads the sound set's SoundFonts on a worker, for the next Tse_Init_engine with the same
  // sound set and polyphony: it then only starts them, instead of loading them on its caller's
  // thread.
  void Prepare(const std::string& soundSetPath, int polyphony);
  // True once nothing prepared is still loading.
  bool Prepared();

  bool Running() const { return running_; }
  int Device() const { return device_; }
  int EffectMode() const { return effectMode_; }
  FluidRenderer& Renderer() { return renderer_; }
  // Any thread: plain MIDI bytes into the running synth, lock-free into the audio thread.
  bool Send(const uint8_t* bytes, size_t n);

 private:
  FluidRenderer renderer_;
  // What Prepare loads, and for which sound set and polyphony.
  struct Preparing {
    std::vector<std::string> fonts;
    int polyphony = 0;
    std::future<LoadedSynth> synth;
  };
  Preparing preparing_;
  audio::AudioStream* stream_ = nullptr;
  bool running_ = false;
  int device_ = 0, effectMode_ = 0, eqBands_ = 0;
  bool eqOn_ = false;
};

TseLibrary& Tse();               // the library the program calls
void SetTseLibrary(TseLibrary* library);  // nullptr puts the FluidSynth library back
FluidTse& FluidSynthLibrary();   // the one FluidSynth library
// The FluidSynth library's Prepare and Prepared, while no other library stands in.
void PrepareTseEngine(const std::string& soundSetPath, int polyphony);
bool TseEnginePrepared();
// Where the FluidSynth library attaches its sound (the program's stream unless a test
// gives its own). Takes effect at the next Tse_Init_engine.
void SetTseStream(audio::AudioStream* stream);

// The MIDI router's entry into the synth: a channel message (1..3 bytes) or a whole
// system-exclusive message, from any thread, without waiting. False when the synth is
// not running or its queue is full.
bool SendSynthMidi(const uint8_t* bytes, size_t n);

// The library's functions as the callers name them.
void Tse_Init_engine(int device, int buffer, int volume, int polyphony, int effectMode, int16_t asio,
                     std::string& soundSetPath, const std::string& empty1, const std::string& empty2,
                     int minusOne, int light, int16_t oneSide, int16_t extraPack);
void Tse_Stop_engine(int zero);
void Tse_midi_send_data(int kind, const TseLibrary::Bytes12& bytes);
void Tse_Set_RevSend(int reverb, int chorus);
void Tse_Set_RevSend_Ex(int reverb, int chorus, int p1, int p2, int p3, int p4);
void Tse_SetDelayParam(int p1, int p2, int p3, int p4);
void Tse_Set_FineTuning(int cents);
void Tse_Set_Poly(int polyphony);
void Tse_Set_EffMode(int mode);
void Tse_SetDrumCH(int16_t channel, int drum);
void Tse_SetDistCH(int16_t channel, int16_t value);
void Tse_SetPhaserCH(int16_t channel, int16_t value);
void Tse_SetCompressorCH(int16_t channel, int16_t value);
void Tse_SetFilterCH(int16_t channel, int16_t value);
void Tse_Compressor(int on, float gain, float threshold, float ratio);
void Tse_ParamEq(int on, float frequency, float gain, float width);
void Tse_EqualizerInitBands(int16_t bands);
void Tse_EquEanbled(int on);
void Tse_SetEqualizer(const std::array<int, 10>& gains);
void Tse_setSingleBand(int16_t band, int16_t frequency, int16_t width);
void Tse_setStreamPan(int16_t stream, int pan);
void Tse_setChannelOutput(int16_t channel, int16_t output);

}  // namespace tb::synth
