/*
 * Holds the sample pads of one bank in memory and moves them between there and the SAMPLES table.
 * Loading fills a fresh array from the bank's rows and replaces the shared pads once the whole
 * read has succeeded; saving writes one shared pad back to its row. Volume and loop flag share the
 * Vol column through a pair of functions that must stay each other's inverse.
 */
#include "sampler/sample_pads.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/program_reset.h"
#include "platform/dao/database.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"

namespace tb {
namespace {

// Plain volumes take 0 to 100, so looped ones run from 101 to 201, which still fits a byte.
constexpr int32_t kLoopedVolume = 101;

std::string LastThreeUpper(const std::string& path) {
  std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
  for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tail;
}

struct SamplerState {
  std::array<SamplePad, kSamplePads + 1> pads{};
  uint8_t bank = 1;
  bool loading = false;
};

// Built on first use, so code that runs during static initialisation elsewhere can call it too.
SamplerState& State() {
  static SamplerState state;
  return state;
}

const ProgramStateReset samplerReset("sample_pads", [] { State() = SamplerState{}; });

}  // namespace

std::array<SamplePad, kSamplePads + 1>& SamplePads() { return State().pads; }
uint8_t& CurrentBank() { return State().bank; }
bool& BankLoading() { return State().loading; }

bool PadHasFile(const SamplePad& pad) { return pad.FilePath.size() >= 4; }

// Whatever is not listed counts as audio, an empty path included; PadHasFile tells whether there
// is a file at all.
PadKind PadKindOf(const SamplePad& pad) {
  const std::string tail = LastThreeUpper(pad.FilePath);
  if (tail == "TXT" || tail == "RTF") return PadKind::Text;
  if (tail == "BMP" || tail == "GIF" || tail == "JPG") return PadKind::Picture;
  return PadKind::Audio;
}

int32_t StoredPadVolume(const SamplePad& pad) {
  return pad.Loop ? pad.Volume + kLoopedVolume : pad.Volume;
}

// 150 gives a looped pad of volume 49, while 100 is still a plain pad at full volume.
void ApplyStoredVolume(int32_t vol, SamplePad* pad) {
  // The byte the volume is held in, as the rows were always read.
  auto volume = static_cast<uint8_t>(vol & 0xFF);
  pad->Loop = volume > 100;
  if (pad->Loop) volume = static_cast<uint8_t>(volume - kLoopedVolume);
  pad->Volume = volume;
}

bool LoadSampleBank(uint8_t bank) {
  std::array<SamplePad, kSamplePads + 1> pads{};
  try {
    const auto db = dao::Database::Open(GetDatabasePath(true));
    dao::Recordset rows = db->OpenRecordset("SELECT Chan, Vol, Perc FROM SAMPLES WHERE Bank = ?1", {dao::Value(bank)});
    for (; !rows.Eof(); rows.MoveNext()) {
      const int64_t chan = rows.Fields("Chan").AsLong();
      // The check also keeps the index inside the array. If two rows name one channel, the row
      // read last wins.
      if (chan < 1 || chan > kSamplePads) continue;
      SamplePad& pad = pads[size_t(chan)];
      pad.FilePath = rows.Fields("Perc").AsText();
      ApplyStoredVolume(static_cast<int32_t>(rows.Fields("Vol").AsLong()), &pad);
    }
  } catch (const std::exception&) {
    return false;
  }
  SamplePads() = pads;
  return true;
}

bool SaveSamplePad(uint8_t bank, uint8_t pad) {
  if (pad < 1 || pad > kSamplePads) return false;
  const SamplePad& p = SamplePads()[pad];
  try {
    dao::DataControl& main = DbControls().MainwData1;
    if (!main.HasDatabase()) {
      main.DatabaseName = GetDatabasePath(true);
      main.Refresh();
    }
    // Both statements below take this one list, so ?1 to ?4 must mean file, volume, bank and pad
    // in each.
    const std::vector<dao::Value> row{dao::Value(p.FilePath), dao::Value(StoredPadVolume(p)), dao::Value(bank),
                                      dao::Value(pad)};
    const auto db = main.GetDatabase();
    // A row missing from the table is made, so that the pad is not lost.
    if (db->Execute("UPDATE SAMPLES SET Perc = ?1, Vol = ?2 WHERE Bank = ?3 AND Chan = ?4", row) == 0)
      db->Execute("INSERT INTO SAMPLES (Perc, Vol, Bank, Chan) VALUES (?1, ?2, ?3, ?4)", row);
    main.Refresh();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace tb
