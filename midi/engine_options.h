#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The settings the MIDI engine reads, each under the label the options file writes beside
// it. The application copies the program settings into it (with the clock stopped) and
// the engine never writes it except where a setting is corrected in memory.
struct EngineOptions {
  // Clock
  int32_t RisTimer = 5;           // "RisTimer": clock period in ms
  int32_t TimerAccuracy = 50;     // "TimerAccuracy"
  uint8_t ClockMode = 4;          // "MTTASK MidiEngine"
  bool mticks = true;             // "mticks": song times in MIDI ticks, else in ms
  int StartPrimaNota = 1;         // "StartPrimaNota"
  int16_t LastNote = 0;           // "LastNote"

  // Dispatch
  int MidiOptimize = -1;          // "Midi Optimize"
  uint8_t ModalitaNoteOff = 1;    // "Modalita noteOff"
  bool midiComp = false;          // "midiComp"
  uint8_t midiCompM = 50;         // "midiCompM": lowest velocity while limiting
  uint8_t midiCompm = 100;        // "midiCompm": highest velocity while limiting
  int LightEvent = 0;             // "Light event"
  bool SelMidiCTRL = false;       // "SelMidiCTRL"
  bool mfxDelay = true;           // "mfxDelay"
  bool mfxAuto = true;            // "mfxAuto"
  uint8_t drmeffmode = 1;         // "drmeffmode"
  bool XlightDrm = false;         // "XlightDrm"
  bool ignorereset = false;       // "ignorereset"
  int SoundFonts = -1;            // "SoundFonts": -1 the synth is the output, 0 MIDI ports

  // Metronome and count-in
  int32_t MetrShift = 0;          // "Metr Shift"
  uint8_t metmthd = 0;            // "metmthd"
  uint8_t Metron1 = 33;           // "Metron 1"
  uint8_t Metron2 = 34;           // "Metron 2"
  uint8_t MetronV1 = 110;         // "Metron v1"
  uint8_t MetronV2 = 110;         // "Metron v2"
  uint8_t DeviceMetronomo = 0;    // "Device Metronomo"
  bool METCHCK = false;           // "METCHCK"
  uint8_t ModalitaKaraoke = 1;    // "Modalita Karaoke"

  // Channels
  uint8_t BaseMidiVol = 75;       // "BaseMidiVol"

  // Import
  int16_t OFFSETKAR = 0;          // "OFFSETKAR"
  uint8_t MLIVEPRY = 2;           // "MLIVEPRY"
  bool mlivemsk = true;           // "mlivemsk"
  uint8_t noloadtrk = 0;          // "noloadtrk"
  bool chrdgemscan = true;        // "chrdgemscan"

  // Router and ports
  int MidiDevice0 = 0;            // "Midi device 0 for first default window"
  bool midiPlusTse = false;       // "midi+tse"
  bool allowMMout = false;        // "allowMMout"
  int vstiout = 0;                // "vstiout"
  bool resetGSPrimaDellaSong = true;  // "resetGS prima della song"
  uint8_t ResetMode = 0;          // "ResetMode"
  int SendSYSEX = -1;             // "SendSYSEX"
  uint8_t SysexMode = 0;          // "SysexMode"
  int32_t SysExSleep = 5;         // "SysExSleep"
  int32_t MIDISYNTHCHRD = 0;      // "MIDISYNTHCHRD": synth fine tuning in cents

  // Synth engine start
  int TseDevice = 0;              // "TSE device"
  int32_t AudioBuffer = 200;      // "Audio Buffer"
  uint8_t tsepolyPolyphony = 64;  // "tsepoly", first value
  uint8_t tsepolyVolume = 100;    // "tsepoly", second value
  int AsioDriver = 0;             // "AsioDriver"
  std::string CSF2;               // "CSF2"
  int revlev = 150;               // "revlev"
  int cholev = 150;               // "cholev"
  bool ExtraSoundBankOff = false; // "ExtraSoundBankOff"

  // Debug trace of the port routines.
  bool DebugTrace = false;
};

// The engine's one copy; change it only while the clock is stopped.
EngineOptions& MidiOptions();

}  // namespace tb
