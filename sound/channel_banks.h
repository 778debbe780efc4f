#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A channel's forced bank select: while a use value is non-zero the song's own bank select
// of that kind is dropped and the value here goes out before each program change.
struct ChannelBankEntry {
  int16_t UseMsb = 0, UseLsb = 0;  // -1 on as stored; any non-zero value counts as on
  uint8_t Msb = 0, Lsb = 0;
};
// Channels 1..16; entry 0 unused.
std::array<ChannelBankEntry, 17>& ChannelBankSelection();
// The table into the channels' fixed banks, which the sequencer applies.
void ApplyChannelBankSelection();

// Bank.tbk of the program's data folder, its name found in any case.
std::string ChannelBankFilePath();
// The 16 records of a bank file (Bank.tbk, .pbk). A load reads the file whole before it
// replaces the table and the channels' fixed banks: a missing file keeps the table, a file
// that cannot be read says "Bank not loaded, reinstall Tamboro" and keeps it too. False in
// both cases. A save reports nothing: its caller tells.
bool SaveChannelBankFile(const std::string& path);
bool LoadChannelBankFile(const std::string& path);

// The channels (bit 0 = channel 1) of the mask, ascending, joined by ",".
std::string ChannelMaskToList(int32_t mask);
// Drum edit rows 1 to 8 into the drum notes' key and dynamics.
void ApplyDrumEditTable();

}  // namespace tb
