#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

  // Song loading
  uint8_t achdmode = 1;           // "achdmode": chord detection at load, 0 never, 2 always
  bool achdsmiple = false;        // "achdsmiple": simple chords from the detector
  bool hvidsync2 = true;          // the second "hvidsync": a crossfade load unloads the overlay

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

  // Transport
  bool SysexDtail = false;        // "SysexDtail": send the song-start SysEx list
  std::string SysExlist;          // "SysExlist": items of hexadecimal bytes separated by "|"
  int32_t DelayMS = 0;            // "Delay..MS": wait from a song's load to its start
  int32_t MidiSwait = 0;          // "MidiSwait": pause before the count-in and the clock start
  uint8_t Autostart = 1;          // "Autostart"
  uint8_t TabletPosMode = 0;      // "TabletPosMode": 2 keeps the tablet panel when a song stops
  bool BallBnc = false;           // "BallBnc": bouncing ball over the lyrics
  bool hvidsync = true;           // "hvidsync", the first: the linked video follows the song
  bool hvidsync3 = true;          // "hvidsync", the third: the lyric strip over videos is its own window
  bool AssLoopVid = false;        // "AssLoopVid": loop the linked video
  bool onlyEXTvideo = false;      // "onlyEXTvideo": the linked video plays on the karaoke monitor only

  // Background pictures
  uint8_t MediaImgMode = 0;       // "MediaImgMode": 0 and 2 show an existing song picture
  bool randomimg = false;         // "randomimg"
  bool UsaSfondo = true;          // "Usa Sfondo"
  uint8_t ImageCrop = 1;          // "ImageCrop": entry 1 to 4 of ImageCropTable
  std::array<int32_t, 11> ImageCropTable{0, 53, 65, 75, 53};
  std::vector<std::string> RandomPictureList;  // the pictures of the random-background folder
  int32_t dxa = 4;                // "dxa": text animation of the lyric view
  int32_t dxas = 10;              // "dxas": its speed
  uint8_t KaraokeMonitorMode = 1; // "KaraokeMonitorMode"
  int32_t BGcl = 789774;          // "BGcl": background colour (BGR)

  // The debug option: the engine's routines trace their steps in the main window's debug box.
  bool DebugTrace = false;
};

// The engine's one copy; change it only while the clock is stopped.
EngineOptions& MidiOptions();

}  // namespace tb
