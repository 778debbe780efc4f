#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The stored settings that the audio engine and the synth engine read, under the names of
// their options-file labels (quoted beside each where the label is no name of C++). The
// settings code fills the one instance from ProgramSettings when options are applied.
struct AudioOptions {
  // Output devices and drivers.
  bool AsioDriver = false;
  bool Wasapi = true;
  int32_t AudioBuffer = 200;            // "Audio Buffer"
  int16_t AudioDevice0 = 0;             // "Audio device 0 for default": output 1
  int16_t AudioDeviceSec = -1;          // "Audio device Sec -1 for NoUse": output 2, -1 unused
  int16_t SecondTrackAudio = 0;         // "2ndtrak audio": output 3
  int16_t FourthOut = 0;                // "4thOut": output 4
  int16_t TseDevice = 0;                // "TSE device"
  std::array<int16_t, 5> Asout{};       // "Asout0".."Asout4": ASIO channel of outputs 0..4
  int16_t midiRout = 0;                 // routing of the synth: 0 stereo, 1 left, 2 right
  int16_t Aout1Rout = 0, Aout2Rout = 0, Aout3Rout = 0, Aout4Rout = 0;
  int32_t WasBuff = 40;                 // exclusive-mode buffer in ms
  int32_t WasTim = 10;                  // exclusive-mode period in ms

  // Players.
  int32_t FFAudioMs = 3000;             // "FF audio ms"
  int16_t AudioVol = 80;
  int16_t AudioMVOL = 100;
  int16_t AudioMVOL2 = 100;
  int16_t bkvol = 50;
  int32_t Smoothin = 0, Smoothout = 0;
  bool canGain = true;
  bool AudioComp = false, SampleComp = false;
  bool AudioENH = false;
  float AudioEFQ = 93, AudioEGN = 4, AudioEAMPL = 12;
  float AudioCGain = 4, AudioCThold = -30, CompressorRatio = 3;

  // The synth engine.
  bool SoundFonts = true;
  bool vstiout = false;
  std::string vstiDLL;
  std::string CSF2;
  uint8_t tsepoly = 64;                 // "tsepoly", first value: polyphony
  uint8_t tsevolume = 100;              // "tsepoly", second value: synth volume
  uint8_t drmeffmode = 1;
  bool TSElight = false;
  bool nimbusoff = false;
  int16_t metmthd = 0;
  bool TseComp = false;
  float TSECGain = 4, TSECThold = -30, TSECRatio = 3;
  bool tseEnchhold = false;
  float tseeqfn = 93, tseegn = 4, tseeampl = 12;
  bool TSEeqon = false;
  std::array<int16_t, 10> TSEeq{};
  int16_t revlev = 150, cholev = 150;
  int16_t ReverbType = 0;               // the second "BaseMtkVol" line
  int16_t dlypres = 0;
  int32_t MIDISYNTHCHRD = 0;
  bool CustomEff = true;
  bool mfxDelay = true, mfxExtra = true, mfxAuto = true;

  // Program state the set-up reads.
  bool SafeMode = false;
  bool ExtraPackInstalled = false;
  bool StartupFinished = true;

  void reset() { *this = AudioOptions(); }
};

AudioOptions& AudioSettings();  // the one instance

}  // namespace tb
