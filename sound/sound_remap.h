#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace tb {

// One remap pair: the sound a song asks for and the one played instead. 255 in a program
// byte marks an empty cell.
struct SoundRemapEntry {
  uint8_t FromProgram = 255, FromBankMsb = 255, ToProgram = 255, ToBankMsb = 255;
};

// The melodic channels' table and channel 10's, 128 entries each. The tick looks entries up
// while the interface thread changes them: each entry is kept packed in one atomic word.
class SoundRemapTable {
 public:
  SoundRemapEntry Instrument(int k) const { return Unpack(instrument_[k].load()); }
  SoundRemapEntry Drum(int k) const { return Unpack(drum_[k].load()); }
  void SetInstrument(int k, SoundRemapEntry e) { instrument_[k].store(Pack(e)); }
  void SetDrum(int k, SoundRemapEntry e) { drum_[k].store(Pack(e)); }
  // Every cell of both tables empty.
  void Reset();
  // (program, bank MSB) to play: the first entry of the channel's table whose source is
  // program and bankMsb and that has a replacement (ToProgram not 255), else the arguments.
  // A replacement MSB above 127 keeps the channel's.
  std::pair<int, int> RemapProgram(uint8_t program, uint8_t bankMsb, bool drum) const;

 private:
  static uint32_t Pack(SoundRemapEntry e);
  static SoundRemapEntry Unpack(uint32_t v);
  std::array<std::atomic<uint32_t>, 128> instrument_{};
  std::array<std::atomic<uint32_t>, 128> drum_{};
};
SoundRemapTable& SoundRemap();  // the program's tables, empty until the user's file is read
void ResetSoundRemap();         // every cell of both tables empty

// Both tables to a remap file, interleaved entry by entry; false (after the message box)
// when the file could not be written.
bool SaveSoundRemap(const std::string& path);
// A remap file into both tables, read whole before it replaces them (cells a short file
// lacks are empty). False when it is missing or cannot be read: an import then leaves the
// tables as they were; the user's own file empties them and is written back, which creates it
// (a failure of that write says nothing: the start-up ignores it).
bool LoadSoundRemap(const std::string& path);
void LoadUserSoundRemap();  // the user's sremap.ini

}  // namespace tb
