#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// What the synth engine needs of the MIDI engine and the start-up windows (the MIDI
// engine registers itself; tests pass a fake).
class SynthEngineHost {
 public:
  virtual ~SynthEngineHost() = default;
  virtual void SendMidiShort(uint8_t status, uint8_t data1, uint8_t data2, bool direct) = 0;
  virtual uint8_t ChannelDelaySend(int channel) = 0;  // channel 1..16: its last controller 85
  virtual void ClearDrummerPlayerFlag() = 0;           // the style drummer's player-13 flag
  virtual void ShowLoadingProgress(int value, const std::string& info) = 0;  // the loading window
};
void SetSynthEngineHost(SynthEngineHost* host);
SynthEngineHost* GetSynthEngineHost();

// Engine state set at each start.
struct SynthEngineState {
  std::array<int32_t, 4> SoundBankHandles{};  // banks I, D, B and the extra pack's
  std::string ExtraPackVersion;
  bool UserSoundFontActive = false;
  bool MfxAvailable = false;
  void reset() { *this = SynthEngineState(); }
};
SynthEngineState& SynthEngine();

// Starts (or restarts) the synth library and loads the sound banks into the SoundFont
// synth's players 13 and 14; soundFontPath is the "CSF2" setting and takes the text the
// library returns.
void StartSynthEngines(std::string& soundFontPath, int reserved);
// Begins reading the sound banks on workers once the options are read: the built-in banks
// unpacked with their preset names, and the synth library's SoundFonts loaded. The synth's
// start after the window shows finds them ready.
void ReadSoundBanksAhead();
// True once nothing begun by ReadSoundBanksAhead is still running: the synth's start then
// waits for nothing.
bool SoundBanksReadAhead();
// A loaded style's drums play on player 13: its banks load on a worker meanwhile, so that
// the style's start does not wait for them.
void PrepareStyleSynthPlayer();
// Windows VST instruments cannot load on Linux: the user is told so, and nothing is loaded.
void LoadVstInstrument(const std::string& pluginPath);
void StopSynthEngine();

}  // namespace tb
