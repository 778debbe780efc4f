#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One COMBI: the COMBI-wide values and the settings of its parts. Parts 0-9 play; the record
// carries 17 slots per part field, slots 10-16 only carried along.
constexpr int kCombiSlots = 17;
constexpr int kCombiParts = 10;
constexpr int kCombiBankSize = 128;
constexpr size_t kCombiRecordSize = 542;
constexpr size_t kOldCombiRecordSize = 216;
constexpr size_t kCombiBankFileSize = kCombiRecordSize * kCombiBankSize;
constexpr int kCombiMfxPresets = 25;  // MfxPreset: 0 none, 1-24 the synth's multi-effects

struct Combi {
  using Parts = std::array<uint8_t, kCombiSlots>;
  std::string Name = std::string(32, ' ');  // always 32 bytes
  std::string Reserved1 = std::string(32, ' ');
  std::string Reserved2 = std::string(32, ' ');
  uint8_t MidiInChannel = 0;  // 0 all channels
  uint8_t MfxPreset = 0;
  uint8_t DelaySend = 0;
  uint8_t CombiVolume = 127;
  uint8_t OrganRevFreq = 64;
  std::array<uint8_t, 19> Spare{};
  Parts Channel{}, KeyFrom{}, KeyTo{}, VelFrom{}, VelTo{}, Transpose{};
  std::array<bool, kCombiSlots> Muted{};
  Parts Volume{}, Program{}, BankMsb{}, BankLsb{}, Pan{}, Reverb{}, Chorus{}, Resonance{}, Cutoff{},
      Attack{}, Release{}, Portamento{}, Detune{};
  std::array<uint8_t, 51> SpareParts{};
  bool RotaryOn = false;
  float SpareSingle = 0, RotaryAmount = 0, RotaryFreq = 0;

  bool operator==(const Combi&) const = default;
};

using CombiRecord = std::array<uint8_t, kCombiRecordSize>;
using OldCombiRecord = std::array<uint8_t, kOldCombiRecordSize>;
using CombiBankType = std::array<Combi, kCombiBankSize>;

// The piano's bank, the COMBI that is played and edited, and the slot it came from.
CombiBankType& CombiBank();
Combi& CurrentCombi();
uint8_t& CurrentCombiNumber();
int& PianoMode();  // 1 synth, 2 organ

// The file record: little-endian, each field after the one before.
CombiRecord CombiToRecord(const Combi& c);
Combi CombiFromRecord(const CombiRecord& r);
Combi ConvertOldCombi(const OldCombiRecord& old);

// The reset contents of a layout (1 synth, 2 organ) over what c held; texts other than the
// name, the spare bytes and slot 16 keep what they held.
void ResetCombiLayout(Combi& c, int mode);
// CurrentCombi reset to that layout; PianoMode becomes mode.
void ResetCombi(int mode);
// 2 when parts 0-8 are all program 80 of bank MSB 2 (the drawbars), else 1.
int DetectCombiMode(const Combi& c);
// The name cut or filled up with blanks to 32 characters.
void SetCombiName(Combi& c, const std::string& name);

// Reads a bank (single false: all 128 records into CombiBank) or one COMBI (single true: the
// file's first record into CurrentCombi); older files of 216-byte records are converted.
// The file is read whole into a copy first: only a file that reads well, with every played
// part on a channel 1-16, replaces anything. On failure it says "Bank not loaded, reinstall
// Tamboro", resets CurrentCombi to the synth layout and returns false. Nothing is sent.
bool LoadCOMBIBANK(const std::string& path, bool single);
// Writes the 128 slots of CombiBank (single false) or CurrentCombi as the first record,
// over the start of the file: the rest of a longer file stays. Written beside the file and
// renamed over it, so a failed write keeps the old file; false then.
bool WriteCombiFile(const std::string& path, bool single);

}  // namespace tb
