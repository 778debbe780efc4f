/*
 * Keeps the two sound remap tables, looks replacements up in them and moves them to and from a
 * file. Entries live as packed atomic words, so lookups need no lock while another thread edits a
 * cell. Loading decodes the file into a local array first and touches the tables only once that
 * has succeeded.
 */
#include "sound/sound_remap.h"

#include <array>
#include <vector>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "sound/record_file.h"

namespace tb {

// Each byte is widened before its shift, as 255 shifted by 24 would overflow an int. The entry {5,
// 0, 40, 2} packs to 0x02280005.
uint32_t SoundRemapTable::Pack(SoundRemapEntry e) {
  return uint32_t{e.FromProgram} | uint32_t{e.FromBankMsb} << 8 | uint32_t{e.ToProgram} << 16 |
         uint32_t{e.ToBankMsb} << 24;
}

SoundRemapEntry SoundRemapTable::Unpack(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

void SoundRemapTable::Reset() {
  for (int k = 0; k < 128; ++k) {
    SetInstrument(k, {});
    SetDrum(k, {});
  }
}

std::pair<int, int> SoundRemapTable::RemapProgram(uint8_t program, uint8_t bankMsb, bool drum) const {
  const auto& table = drum ? drum_ : instrument_;
  for (const auto& cell : table) {
    // Relaxed order is enough because a cell depends on no other memory: one load yields a whole
    // pair, old or new.
    const SoundRemapEntry e = Unpack(cell.load(std::memory_order_relaxed));
    if (e.FromProgram == program && e.FromBankMsb == bankMsb && e.ToProgram != 255)
      return {e.ToProgram, e.ToBankMsb > 127 ? bankMsb : e.ToBankMsb};
  }
  return {program, bankMsb};
}

SoundRemapTable& SoundRemap() {
  static SoundRemapTable* table = [] {
    auto* t = new SoundRemapTable;
    // The cells start as zero words, which would read as program 0; Reset makes them empty. The
    // table is never deleted, so it outlives the other statics.
    t->Reset();
    return t;
  }();
  return *table;
}

void ResetSoundRemap() { SoundRemap().Reset(); }

namespace {

bool WriteSoundRemap(const std::string& path) {
  std::vector<SoundRecord> records(256, SoundRecord{});
  const SoundRemapTable& t = SoundRemap();
  for (int k = 0; k < 128; ++k) {
    for (const auto& [record, e] : {std::pair{2 * k, t.Instrument(k)}, std::pair{2 * k + 1, t.Drum(k)}}) {
      records[record][0] = e.FromProgram;
      records[record][1] = e.FromBankMsb;
      records[record][2] = e.ToProgram;
      records[record][3] = e.ToBankMsb;
    }
  }
  return WriteSoundRecords(path, records);
}

}  // namespace

bool SaveSoundRemap(const std::string& path) {
  if (WriteSoundRemap(path)) return true;
  DialogBox().Query(InterfaceTexts().GetOr("error_title", "Error!"), DialogBox().OKOnly(),
                    "Error while saving sound remap", 0);
  return false;
}

bool LoadSoundRemap(const std::string& path) {
  SoundRemapTable& t = SoundRemap();
  const auto records = ReadSoundRecords(path, 256);
  if (!records) {
    if (path == Paths().SoundRemapPath) {
      ResetSoundRemap();
      // The start-up that reads the user's file ignores a failure to make it.
      WriteSoundRemap(path);
    }
    return false;
  }
  std::array<SoundRemapEntry, 256> cells{};
  for (size_t r = 0; r < records->size(); ++r) {
    const SoundRecord& e = (*records)[r];
    cells[r] = {e[0], e[1], e[2], e[3]};
  }
  // Even records belong to the melodic table and odd ones to the drums: entry 3 comes from records
  // 6 and 7.
  for (int k = 0; k < 128; ++k) {
    t.SetInstrument(k, cells[size_t(2 * k)]);
    t.SetDrum(k, cells[size_t(2 * k + 1)]);
  }
  return true;
}

void LoadUserSoundRemap() { LoadSoundRemap(Paths().SoundRemapPath); }

}  // namespace tb
