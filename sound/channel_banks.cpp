/*
 * Keeps a fixed bank choice for each of 16 channels, saves and loads it as 16 records, and copies
 * it into the engine's channel state; the drum edit rows are copied over in a similar way. Changes
 * to the table from ChannelBankSelection reach the channels only through
 * ApplyChannelBankSelection, which loading calls itself.
 */
#include "sound/channel_banks.h"

#include <mutex>
#include <vector>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "midi/song_model.h"
#include "songdb/drum_note_map.h"
#include "sound/record_file.h"

namespace tb {
namespace {

// Low byte first and signed: FF FF reads as -1.
int16_t Le16(const SoundRecord& r, size_t at) { return static_cast<int16_t>(r[at] | r[at + 1] << 8); }

void PutLe16(SoundRecord& r, size_t at, int16_t v) {
  r[at] = static_cast<uint8_t>(v & 0xFF);
  r[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

std::array<ChannelBankEntry, 17>& ChannelBankSelection() {
  // Seventeen entries, so that the channel number 1 to 16 is the index; entry 0 is not used here.
  static std::array<ChannelBankEntry, 17> table{};
  return table;
}
const ProgramStateReset kChannelBanksReset("ChannelBankSelection", [] { ChannelBankSelection() = {}; });

void ApplyChannelBankSelection() {
  // Held over the whole loop, so other holders of the mutex see the channels before or after the
  // change, not halfway.
  std::lock_guard lock(EngineMutex());
  for (int ch = 1; ch <= 16; ++ch) {
    const ChannelBankEntry& e = ChannelBankSelection()[size_t(ch)];
    ChannelEntry& c = Channels().ChannelState[size_t(ch)];
    c.BankMsbFixed = e.UseMsb != 0;
    c.BankLsbFixed = e.UseLsb != 0;
    // A bank select carries seven bits.
    c.FixedBankMsb = e.Msb & 0x7F;
    c.FixedBankLsb = e.Lsb & 0x7F;
  }
}

std::string ChannelBankFilePath() { return SoundFilePath("Bank.tbk"); }

bool SaveChannelBankFile(const std::string& path) {
  std::vector<SoundRecord> records(16, SoundRecord{});
  for (int ch = 1; ch <= 16; ++ch) {
    const ChannelBankEntry& e = ChannelBankSelection()[size_t(ch)];
    SoundRecord& r = records[size_t(ch - 1)];
    PutLe16(r, 0, e.UseMsb);
    PutLe16(r, 2, e.UseLsb);
    r[4] = e.Msb;
    r[5] = e.Lsb;
  }
  return WriteSoundRecords(path, records);
}

bool LoadChannelBankFile(const std::string& path) {
  const auto records = ReadSoundRecords(path, 16);
  if (!records) {
    // A missing file fails silently; the message is for a file that exists but gave no records.
    if (FileExistsByAttributes(path)) {
      DialogBox().Query("Bank not loaded, reinstall Tamboro", DialogBox().OKOnly(),
                        InterfaceTexts().GetOr("error_title", "Error!"), 0);
    }
    return false;
  }
  // Channels a short file lacks keep their entries.
  std::array<ChannelBankEntry, 17> table = ChannelBankSelection();
  for (size_t i = 0; i < records->size(); ++i) {
    const SoundRecord& r = (*records)[i];
    // Record 0 belongs to channel 1. There must be no more than 16 records, as the table ends at
    // index 16.
    table[i + 1] = {Le16(r, 0), Le16(r, 2), r[4], r[5]};
  }
  ChannelBankSelection() = table;
  ApplyChannelBankSelection();
  return true;
}

// Bit 0 is channel 1: a mask of 0x205 gives "1,3,10", and 0 gives an empty text.
std::string ChannelMaskToList(int32_t mask) {
  std::string text;
  for (int ch = 1; ch <= 16; ++ch) {
    if (!(mask & (1 << (ch - 1)))) continue;
    if (!text.empty()) text += ",";
    text += std::to_string(ch);
  }
  return text;
}

void ApplyDrumEditTable() {
  std::lock_guard lock(EngineMutex());
  ChannelTables& t = Channels();
  for (int row = 1; row <= 8; ++row) {
    const DrumEditRow& e = Drums().EditRows[size_t(row)];
    // MIDI notes end at 127, so a row with a higher source is skipped. Of two rows with the same
    // source the later one wins, and notes named by no row keep their entries.
    if (e.Source > 127) continue;
    t.DrumMap[e.Source] = e.Target & 0x7F;
    t.DrumNoteVolume[e.Source] = e.Dynamics;
  }
}

}  // namespace tb
