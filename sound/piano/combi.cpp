/*
 * Turns COMBIs into fixed-size file records and back, and holds the bank, the current COMBI, its
 * slot number and the mode that the other piano code shares. CombiToRecord and CombiFromRecord run
 * the same WalkRecord, so the order of its lines is the file layout. Loading goes through
 * ReadCombiRecords, which converts and checks a complete set before LoadCOMBIBANK replaces the
 * bank or the current COMBI. The reset functions supply a valid layout when a load fails and fill
 * the slots that an old record lacks.
 */
#include "sound/piano/combi.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "platform/os/input_file.h"
#include "sound/record_file.h"

namespace tb {
namespace {

constexpr bool kWriting = true;

// When reading, Bytes is deduced as a const record, so the branch has to be if constexpr: copying
// into const bytes would not compile.
template <bool Write, typename Bytes>
void Move(Bytes& bytes, size_t& at, void* value, size_t n) {
  if constexpr (Write)
    std::memcpy(bytes.data() + at, value, n);
  else
    std::memcpy(value, bytes.data() + at, n);
  at += n;
}

template <bool Write, typename Bytes>
void Text(Bytes& bytes, size_t& at, std::string& s) {
  // Writing cuts or pads a copy to exactly 32 bytes, because a string of another length would
  // shift each later field. Reading takes the 32 bytes as they are, zeros and trailing blanks
  // included.
  if constexpr (Write) {
    std::string field = s.substr(0, 32);
    field.resize(32, ' ');
    Move<Write>(bytes, at, field.data(), 32);
  } else {
    s.assign(reinterpret_cast<const char*>(bytes.data() + at), 32);
    at += 32;
  }
}

template <bool Write, typename Bytes>
void Truth(Bytes& bytes, size_t& at, bool& b) {
  // True is written as -1, which sets all 16 bits, but any non-zero value reads back as true.
  int16_t v = b ? -1 : 0;
  Move<Write>(bytes, at, &v, 2);
  if constexpr (!Write) b = v != 0;
}

template <bool Write, typename Bytes>
void Single(Bytes& bytes, size_t& at, float& f) {
  // The float's bytes are copied without swapping, so a big-endian build is stopped here.
  static_assert(std::endian::native == std::endian::little);
  Move<Write>(bytes, at, &f, 4);
}

// The one walk over the record that both directions share.
template <bool Write, typename Bytes, typename C>
void WalkRecord(Bytes& bytes, C& c) {
  // The widths must add up to kCombiRecordSize. Three texts make 96 bytes, five single bytes 101
  // and the 19 spare bytes 120, where Channel starts; Muted begins at 222 and the last float ends
  // at 542. Moving or resizing a field makes existing files read wrongly.
  size_t at = 0;
  Text<Write>(bytes, at, c.Name);
  Text<Write>(bytes, at, c.Reserved1);
  Text<Write>(bytes, at, c.Reserved2);
  for (uint8_t* b : {&c.MidiInChannel, &c.MfxPreset, &c.DelaySend, &c.CombiVolume, &c.OrganRevFreq})
    Move<Write>(bytes, at, b, 1);
  Move<Write>(bytes, at, c.Spare.data(), c.Spare.size());
  for (Combi::Parts* p : {&c.Channel, &c.KeyFrom, &c.KeyTo, &c.VelFrom, &c.VelTo, &c.Transpose})
    Move<Write>(bytes, at, p->data(), kCombiSlots);
  for (bool& m : c.Muted) Truth<Write>(bytes, at, m);
  for (Combi::Parts* p : {&c.Volume, &c.Program, &c.BankMsb, &c.BankLsb, &c.Pan, &c.Reverb, &c.Chorus,
                          &c.Resonance, &c.Cutoff, &c.Attack, &c.Release, &c.Portamento, &c.Detune})
    Move<Write>(bytes, at, p->data(), kCombiSlots);
  Move<Write>(bytes, at, c.SpareParts.data(), c.SpareParts.size());
  Truth<Write>(bytes, at, c.RotaryOn);
  for (float* f : {&c.SpareSingle, &c.RotaryAmount, &c.RotaryFreq}) Single<Write>(bytes, at, *f);
}

// Fills slots from the given one up to 15 with neutral, muted parts, part p on channel p + 1. Slot
// 16 is left as it was.
void ResetParts(Combi& c, int from) {
  for (int p = from; p < 16; ++p) {
    c.Channel[p] = static_cast<uint8_t>(p + 1);
    c.KeyFrom[p] = 0;
    c.KeyTo[p] = 127;
    c.VelFrom[p] = 1;
    c.VelTo[p] = 127;
    c.Transpose[p] = 64;
    c.Muted[p] = true;
    c.Volume[p] = 100;
    c.Program[p] = c.BankMsb[p] = c.BankLsb[p] = 0;
    c.Pan[p] = 64;
    c.Reverb[p] = c.Chorus[p] = 0;
    c.Resonance[p] = c.Cutoff[p] = c.Attack[p] = c.Release[p] = 64;
    c.Portamento[p] = 0;
    c.Detune[p] = 64;
  }
}

}  // namespace

// The bank is built on the first call, so its use does not depend on the order in which source
// files are initialised. Until a load fills them, its slots are default COMBIs whose parts are all
// on channel 0.
CombiBankType& CombiBank() {
  static CombiBankType bank;
  return bank;
}

Combi& CurrentCombi() {
  static Combi combi;
  return combi;
}

uint8_t& CurrentCombiNumber() {
  static uint8_t number = 0;
  return number;
}

int& PianoMode() {
  static int mode = 1;
  return mode;
}

CombiRecord CombiToRecord(const Combi& c) {
  CombiRecord r{};
  // WalkRecord takes its fields by mutable reference for both directions, so the const argument is
  // copied first.
  Combi copy = c;
  WalkRecord<kWriting>(r, copy);
  return r;
}

Combi CombiFromRecord(const CombiRecord& r) {
  Combi c;
  WalkRecord<!kWriting>(r, c);
  return c;
}

// An old record has four parts where the present one has 17 slots. Fields that it does not supply
// keep the defaults of Combi or the values set here; bytes 100-119 and those from 204 on are not
// read.
Combi ConvertOldCombi(const OldCombiRecord& old) {
  Combi c;
  c.Name.assign(reinterpret_cast<const char*>(old.data()), 32);
  c.Reserved1.assign(32, '\0');
  c.Reserved2.assign(32, '\0');
  c.MidiInChannel = old[96];
  c.MfxPreset = old[97];
  c.DelaySend = old[98];
  c.CombiVolume = old[99];
  c.OrganRevFreq = 0;
  // Slots 4-15 become muted parts on channels 5-16. Without this their channels would stay 0 and
  // PlayableChannels would refuse the converted COMBI.
  ResetParts(c, 4);
  // Six fields of four bytes lead from 120 to 144, four two-byte mute flags to 152, and thirteen
  // more fields of four bytes to 204.
  size_t at = 120;
  for (Combi::Parts* p : {&c.Channel, &c.KeyFrom, &c.KeyTo, &c.VelFrom, &c.VelTo, &c.Transpose}) {
    std::memcpy(p->data(), old.data() + at, 4);
    at += 4;
  }
  for (int p = 0; p < 4; ++p) {
    int16_t v = 0;
    std::memcpy(&v, old.data() + at, 2);
    c.Muted[p] = v != 0;
    at += 2;
  }
  for (Combi::Parts* p : {&c.Volume, &c.Program, &c.BankMsb, &c.BankLsb, &c.Pan, &c.Reverb, &c.Chorus,
                          &c.Resonance, &c.Cutoff, &c.Attack, &c.Release, &c.Portamento, &c.Detune}) {
    std::memcpy(p->data(), old.data() + at, 4);
    at += 4;
  }
  return c;
}

void ResetCombiLayout(Combi& c, int mode) {
  SetCombiName(c, "INIT COMBI");
  c.MidiInChannel = c.MfxPreset = c.DelaySend = 0;
  c.CombiVolume = 127;
  c.OrganRevFreq = 64;
  // This has to come before the unmuting of part 0 and the organ values below, which override
  // parts of it.
  ResetParts(c, 0);
  c.Muted[0] = false;
  c.RotaryOn = false;
  c.SpareSingle = 0;
  c.RotaryAmount = 2;
  c.RotaryFreq = 25;
  if (mode != 2) return;
  // Transpose values for parts 0-8. Measured from the 64 that ResetParts gives, they run -12, +7,
  // 0, +12, +19, +24, +28, +31 and +36.
  constexpr uint8_t kFootages[9] = {52, 71, 64, 76, 83, 88, 92, 95, 100};
  for (int p = 0; p < 9; ++p) {
    c.Volume[p] = 30;
    c.Program[p] = 80;
    c.BankMsb[p] = 2;
    c.Muted[p] = false;
    c.Transpose[p] = kFootages[p];
  }
  c.Volume[9] = 64;
  c.Program[9] = 115;
  c.BankMsb[9] = 2;
  c.Muted[9] = false;
  // ResetParts had put part 9 on channel 10.
  c.Channel[9] = 11;
  c.CombiVolume = 100;
}

void ResetCombi(int mode) {
  ResetCombiLayout(CurrentCombi(), mode);
  PianoMode() = mode;
}

// Only program and bank MSB count, so an organ COMBI stays one when its volumes or transposition
// are edited. Changing the program of a single part among 0-8 makes it a synth COMBI.
int DetectCombiMode(const Combi& c) {
  for (int p = 0; p < 9; ++p)
    if (c.Program[p] != 80 || c.BankMsb[p] != 2) return 1;
  return 2;
}

void SetCombiName(Combi& c, const std::string& name) {
  c.Name = name.substr(0, 32);
  c.Name.resize(32, ' ');
}

namespace {

bool PlayableChannels(const Combi& c) {
  for (int p = 0; p < kCombiParts; ++p)
    if (c.Channel[p] < 1 || c.Channel[p] > 16) return false;
  return true;
}

// The records of the file, each converted; nothing when it holds fewer than count.
std::optional<std::vector<Combi>> ReadCombiRecords(const std::string& path, bool single) {
  os::InputFile file(path);
  if (!file.ok()) return std::nullopt;
  // The size alone tells the formats apart. An old bank is 128 * 216 = 27648 bytes and a present
  // one 128 * 542 = 69376, on either side of 32000; for single records 216 and 542 lie on either
  // side of 256.
  const bool old = single ? file.size() < 256 : file.size() < 32000;
  const size_t length = old ? kOldCombiRecordSize : kCombiRecordSize;
  const size_t count = single ? 1 : kCombiBankSize;
  const std::string bytes = file.Read(0, length * count);
  // An empty or cut-off file ends here; bytes past the wanted records are ignored.
  if (bytes.size() < length * count) return std::nullopt;
  std::vector<Combi> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char* at = bytes.data() + i * length;
    if (old) {
      OldCombiRecord r;
      std::memcpy(r.data(), at, r.size());
      out.push_back(ConvertOldCombi(r));
    } else {
      CombiRecord r;
      std::memcpy(r.data(), at, r.size());
      out.push_back(CombiFromRecord(r));
    }
    // One bad channel in one record refuses the whole file.
    if (!PlayableChannels(out.back())) return std::nullopt;
  }
  return out;
}

}  // namespace

bool LoadCOMBIBANK(const std::string& path, bool single) {
  const auto read = ReadCombiRecords(path, single);
  if (!read) {
    const auto& t = InterfaceTexts();
    DialogBox().Query(t.GetOr("bank_not_loaded_reinstall_tamboro", "Bank not loaded, reinstall Tamboro"),
                      DialogBox().OKOnly(), t.GetOr("error_title", "Error!"), 0);
    // CombiBank keeps its contents on failure; only the current COMBI and PianoMode change.
    ResetCombi(1);
    return false;
  }
  if (single) {
    CurrentCombi() = read->front();
  } else {
    std::copy(read->begin(), read->end(), CombiBank().begin());
  }
  return true;
}

bool WriteCombiFile(const std::string& path, bool single) {
  // All records are put together in memory before the file is touched.
  std::string bytes;
  const auto append = [&bytes](const Combi& c) {
    const CombiRecord r = CombiToRecord(c);
    bytes.append(reinterpret_cast<const char*>(r.data()), r.size());
  };
  if (single) {
    append(CurrentCombi());
  } else {
    for (const Combi& c : CombiBank()) append(c);
  }
  return WriteOverFileStart(path, bytes);
}

}  // namespace tb
