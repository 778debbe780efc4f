/*
 * Builds and serves the tables of sound names, drum kit names and extra voices, and turns a
 * channel's program and banks into display text. LoadSoundTables starts from built-in names, lays
 * the synth's preset names over them when the synth is used, then loads the user sounds, user kits
 * and extra voice list. That order matters, because each step may replace what an earlier one put
 * in. Extra voices can also be saved and loaded as a file of fixed records. The tables are shared
 * through SoundTables and are not locked here; only the channel state is read under EngineMutex.
 */
#include "sound/sound_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>

#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "midi/song_model.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"
#include "sound/record_file.h"
#include "sound/sound_file_dialogs.h"
#include "sound/user_sounds.h"

namespace tb {
namespace {

// Names are held at this fixed width, padded with blanks, in the tables as well as in the first
// bytes of a file record.
constexpr size_t kNameChars = 24;
constexpr int kResetBankLsb = 32;
// Indexes into the synth's SoundBankHandles, used as the first argument of a preset name query.
constexpr int kMelodicBank = 0, kDrumBank = 1, kSupplementaryBank = 2, kExtraPackBank = 3;
// List 0 is for the drum channel and 1 to 16 for the melodic families. Entries count from 1, so a
// list also has an unused slot 0.
constexpr size_t kFamilies = 17, kEntries = 128;
constexpr const char* kVoiceListFilter = "Tamboro Voice List  (*.tbvl)|*.tbvl";

constexpr const char* kMelodicNames[128] = {
    "GRAND PIANO", "BRIGHT PIANO", "EL. GRAND PIANO", "HONKY TONK", "ELECTRIC PIANO 1", "ELECTRIC PIANO 2",
    "HARPSICHORD", "CLAV", "CELESTA", "GLOCKENSPIEL", "MUSIC BOX", "VIBRAPHONE", "MARIMBA", "XYLOPHONE",
    "TUBULAR BELLS", "DULCIMER", "DRAWBAR ORGAN", "PERCUSSIVE ORGAN", "ROCK ORGAN", "CHURCH ORGAN",
    "REED ORGAN", "ACCORDIAN", "HARMONICA", "TANGO ACCORDIAN", "NYLON GUITAR", "STEEL GUITAR", "JAZZ GUITAR",
    "ELECTRIC GUITAR", "FUNKY GUITAR", "OVERDRIVEN GUITAR", "DISTORTION GUITAR", "HARMONICS GUITAR",
    "ACOUSTIC BASS", "E. BASS FINGER", "E. BASS PICK", "FRETLESS BASS", "SLAP BASS 1", "SLAP BASS 2",
    "SYNTH BASS 1", "SYNTH BASS 2", "VIOLIN", "VIOLA", "CELLO", "CONTRABASS", "TREMELO STRINGS",
    "PIZZICATO STRINGS", "ORCHESTRAL STRINGS", "TIMPANI", "STRINGS 1", "STRINGS 2", "SYN. STRINGS 1",
    "SYN. STRINGS 2", "CHOIR AAHS", "VOICE OOHS", "SYNTH VOICE", "ORCHESTRA HIT", "TRUMPET", "TROMBONE", "TUBA",
    "MUTED TRUMPET", "FRENCH HORN", "BRASS SECTION", "SYNTH BRASS 1", "SYNTH BRASS 2", "SOPRANO SAX",
    "ALTO SAX", "TENOR SAX", "BARITONE SAX", "OBOE", "ENGLISH HORN", "BASSOON", "CLARINET", "PICCOLO", "FLUTE",
    "RECORDER", "PAN FLUTE", "BLOWN BOTTLE", "SKAKUHACHI", "WHISTLE", "OCARINA", "LEAD 1 SQUARE",
    "LEAD 2 SAWTOOTH", "LEAD 3 CALLIOPE", "LEAD 4 CHIFF", "LEAD 5 CHARANG", "LEAD 6 VOICE", "LEAD 7 FIFTHS",
    "LEAD 8 BASS LEAD", "PAD 1 NEW AGE", "PAD 2 WARM", "PAD 3 POLYSYNTH", "PAD 4 CHOIR", "PAD 5 BOWED",
    "PAD 6 METALLIC", "PAD 7 HALO", "PAD 8 SWEEP", "FX 1 RAIN", "FX 2 SOUNDTRACK", "FX 3 CRYSTAL",
    "FX 4 ATMOSPHERE", "FX 5 BRIGHTNESS", "FX 6 GOBLINS", "FX 7 ECHOS", "FX 8 SCIFI", "SITAR", "BANJO",
    "SHAMISEN", "KOTO", "KALIMBA", "BAGPIPE", "FIDDLE", "SHANAI", "TINKLE BELL", "AGOGO", "STEEL DRUMS",
    "WOODBLOCK", "TAIKO DRUM", "MELODIC TOM", "SYNTH DRUM", "REVERSE CYMBAL", "GUITAR FRET NOISE",
    "BREATH NOISE", "SEASHORE", "BIRD TWEET", "TELEPHONE RING", "HELICOPTER", "APPLAUSE", "GUN SHOT"};

struct KitName {
  int kit;
  const char *name, *light;  // nullptr: "* UNKNOWN KIT"
};
// Kits not listed here keep the "* UNKNOWN KIT" text that PutBuiltInNames writes first.
constexpr KitName kKitNames[] = {
    {0, "STANDARD KIT 1", "STANDARD SET1"}, {1, "STANDARD KIT 2", "STANDARD SET2"}, {2, nullptr, "R'N B SET"},
    {3, nullptr, "HIP-HOP SET"},           {4, nullptr, "OKYDRUM SET"},           {5, nullptr, "STANDARD SET3"},
    {6, nullptr, "STANDARD SET4"},         {7, nullptr, "STANDARD SET5"},         {8, "ROOM KIT", "ROOM SET"},
    {16, "POWER KIT", "POWER SET"},        {24, "ELECTRONIC KIT", "ELECTRONIC SET1"},
    {25, "TR 808 KIT", "TR-808 SET"},      {26, nullptr, "DANCE SET1"},           {27, nullptr, "TECHNO SET"},
    {28, nullptr, "DANCE SET2"},           {29, nullptr, "ELECTRONIC SET2"},      {30, nullptr, "ELECTRONIC SET3"},
    {32, "JAZZ KIT", "JAZZ SET1"},         {33, nullptr, "JAZZ SET2"},            {40, "BRUSK KIT", "BRUSH SET"},
    {48, "ORCHESTRA KIT", "ORCHESTRA SET"}, {49, nullptr, "ETHNIC SET1"},         {50, nullptr, "ETHNIC SET1"},
    {53, nullptr, "BD'N SD SET"},          {56, "SOUND FX KIT", "EFX SET"},       {127, "CM 64/CM 32L", "CM64/32 SET"},
};

// The number takes at least three digits: prefix "NO NAME " and 7 give "NO NAME 007", padded to
// the fixed width.
std::string Numbered(const char* prefix, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return Fixed24(prefix + std::string(digits));
}

void PutBuiltInNames(SoundTableState& t, bool lightKits) {
  for (int p = 0; p < 128; ++p) {
    t.SoundNameTable[size_t(p)] = Fixed24(kMelodicNames[p]);
    t.DrumKitNameTable[size_t(p)] = Fixed24("* UNKNOWN KIT");
  }
  for (const KitName& k : kKitNames) {
    if (k.name) t.DrumKitNameTable[size_t(k.kit)] = Fixed24(k.name);
    // Written after the standard name, so the light name wins where a kit has both; kit 2 gets a
    // name only this way.
    if (lightKits) t.DrumKitNameTable[size_t(k.kit)] = Fixed24(k.light);
  }
  t.SoundNameTable[kUnknownSoundIndex] = Fixed24("* UNKNOWN");
  t.SoundNameTable[kBlankSoundIndex] = Fixed24("");
}

PresetNameQuery SynthPresetNames() {
  return [](int soundBank, int preset, int bank) {
    // The handle is looked up at each query, not when the function is made, so a sound bank loaded
    // later is seen. A handle of 0 gives an empty name, the same answer as for a missing preset.
    const int32_t handle = SynthEngine().SoundBankHandles[size_t(soundBank)];
    return handle == 0 ? std::string() : Viz3od().SoundFonts().PresetName(handle, preset, bank);
  };
}

std::string TableName(const std::vector<std::string>& table, int program) {
  constexpr int kLastUserSound = 223;
  // The table has a gap between the last user sound and the special entries at its end; a program
  // in the gap reads "-" like one out of range.
  if (program < 0 || program >= kNameTableSize || (program > kLastUserSound && program < kUnknownSoundIndex)) return "-";
  const std::string& name = table[size_t(program)];
  // Text ends at the first zero byte if there is one; otherwise the whole name is taken, with its
  // trailing blanks.
  const std::string shown = name.substr(0, name.find('\0'));
  // A user sound never named names nothing.
  return shown.find_first_not_of(' ') == std::string::npos ? "-" : shown;
}

}  // namespace

std::string Fixed24(std::string name) {
  // Resizing does both jobs: a short name is filled with blanks and a long one is cut.
  name.resize(kNameChars, ' ');
  return name;
}

SoundTableState::SoundTableState()
    : SoundNameTable(kNameTableSize, std::string(kNameChars, ' ')),
      DrumKitNameTable(kNameTableSize, std::string(kNameChars, ' ')) {
  PutBuiltInNames(*this, false);
}

SoundTableState& SoundTables() {
  static SoundTableState state;
  return state;
}
const ProgramStateReset kSoundTablesReset("SoundTables", [] { SoundTables().reset(); });

// Walks the 128 programs and files each named bank variation under its family: program 42 lands in
// list 6, as 42 / 8 + 1. The names come through presetName, so another source can stand in for the
// synth. Entries are written from slot 1 up without clearing the list first, which relies on the
// reset in LoadSoundTables.
void BuildExtraSoundsFromSynth(const PresetNameQuery& presetName) {
  SoundTableState& t = SoundTables();
  auto& table = t.ExtraSounds;
  const bool extraPack = AudioRun().ExtraPackInstalled && !Settings().nimbusoff;
  auto kitName = [&](int soundBank, int kit) {
    const std::string name = presetName(soundBank, kit, 128);
    // An empty answer leaves the kit's earlier name in place.
    if (!name.empty()) t.DrumKitNameTable[size_t(kit)] = Fixed24(name);
  };
  int n = 0;
  for (int p = 0; p < 128; ++p) {
    // Eight programs share one list, so the count restarts at each family's first program and runs
    // on through the other seven.
    if (p % 8 == 0) n = 0;
    auto& family = table[size_t(p / 8 + 1)];
    auto add = [&](const std::string& name, int bank) {
      if (name.empty()) return;
      // A family that overflows keeps its first 127 and, last, the latest found.
      if (n < 128) ++n;
      family[size_t(n)] = {Fixed24(name), uint8_t(p), uint8_t(bank), 0};
    };
    for (int b = 1; b <= 16; ++b) {
      std::string name = presetName(kMelodicBank, p, b);
      // The supplementary bank is asked only where the melodic bank has no preset, so a bank
      // number adds at most one voice here.
      if (name.empty()) name = presetName(kSupplementaryBank, p, b);
      add(name, b);
    }
    if (extraPack) {
      for (int b = 64; b <= 96; ++b) add(presetName(kExtraPackBank, p, b), b);
      kitName(kExtraPackBank, p + 1);
    }
    // Asked after the extra pack, so where both banks name a kit the supplementary name stays.
    kitName(kSupplementaryBank, p + 1);
  }
}

void LoadSoundTables(bool skipSynthNames) { LoadSoundTables(skipSynthNames, SynthPresetNames()); }

void LoadSoundTables(bool skipSynthNames, const PresetNameQuery& presetName) {
  SoundTableState& t = SoundTables();
  // Clears names and voices left from an earlier load; the steps below only write over parts of
  // the tables.
  t.reset();
  PutBuiltInNames(t, Settings().XlightDrm);
  if (!skipSynthNames && Settings().SoundFonts) {
    for (int p = 0; p < 128; ++p) {
      const std::string name = presetName(kMelodicBank, p, 0);
      // With the synth in use the built-in name is not kept for a missing preset: program 5 then
      // reads "NO NAME 005", so the gap is visible.
      t.SoundNameTable[size_t(p)] = name.empty() ? Numbered("NO NAME ", p) : Fixed24(name);
      const std::string kit = presetName(kDrumBank, p, 128);
      t.DrumKitNameTable[size_t(p)] = kit.empty() ? Numbered("UNKNOWN KIT ", p) : Fixed24(kit);
    }
    BuildExtraSoundsFromSynth(presetName);
  }
  LoadUserSounds();
  LoadUserDrumKits();
  // Comes last because a voice list file replaces the whole extra voice table, including what was
  // built from the synth above.
  InitExtraVoices();
}

bool BuiltInSoundSet() {
  const std::string& set = Settings().CSF2;
  // True when no sound set is chosen or the path ends in the built-in set's file name. The length
  // test keeps the subtraction from wrapping on a shorter path.
  return set.empty() || (set.size() >= 9 && set.compare(set.size() - 9, 9, "Ro_d2.ide") == 0);
}

std::string ExtraSoundsFilePath() { return SoundFilePath("ExtraSND.texv"); }

void InitExtraVoices() {
  // Here the voices read from the synth's own presets stand, and the file is not consulted.
  if (Settings().SoundFonts && BuiltInSoundSet()) return;
  LoadExtraSounds(ExtraSoundsFilePath());
}

std::vector<ExtraVoiceItem> FillExtraVoiceMenu(int family) {
  // The result has 128 items whatever the family, so item i - 1 always answers to entry i; unused
  // entries and an unknown family leave default items.
  std::vector<ExtraVoiceItem> items(kEntries);
  if (family < 0 || family >= int(kFamilies)) return items;
  for (size_t i = 1; i <= kEntries; ++i) {
    const ExtraSound& e = SoundTables().ExtraSounds[size_t(family)][i];
    if (e.Empty()) continue;
    // The last flag marks banks from 64 up, the range BuildExtraSoundsFromSynth uses for the extra
    // pack.
    items[i - 1] = {Fixed24(e.Name), true, e.BankMsb >= 64};
  }
  return items;
}

bool SaveExtraSounds(const std::string& path) {
  const auto put = [](size_t first, std::span<SoundRecord> block) {
    for (size_t i = 0; i < block.size(); ++i) {
      const size_t at = first + i;
      // Records run list by list: record 130 is entry 3 of list 1, since 130 / 128 is 1 and 130 %
      // 128 + 1 is 3.
      const ExtraSound& s = SoundTables().ExtraSounds[at / kEntries][at % kEntries + 1];
      SoundRecord& r = block[i];
      // An unnamed entry leaves its name bytes at the block's zeros, which the loader takes as no
      // name. Its three numbers are still written.
      if (!s.Empty()) {
        const size_t n = std::min(s.Name.size(), kNameChars);
        std::memcpy(r.data(), s.Name.data(), n);
        std::fill(r.begin() + ptrdiff_t(n), r.begin() + ptrdiff_t(kNameChars), uint8_t(' '));
      }
      r[24] = s.Program;
      r[25] = s.BankMsb;
      r[26] = s.BankLsb;
    }
  };
  if (WriteSoundRecords(path, kFamilies * kEntries, put)) return true;
  ShowSoundFileError("Error while saving extra sounds");
  return false;
}

bool LoadExtraSounds(const std::string& path) {
  // Of each record only the name and the three numbers.
  constexpr size_t kUsed = kNameChars + 3;
  // The table is touched only after this read has succeeded, so a failed import keeps the present
  // voices.
  const auto heads = ReadSoundRecordHeads(path, kFamilies * kEntries, kUsed);
  if (!heads) {
    // A voice list not there yet is no fault: the table keeps what it has.
    if (FileExistsByAttributes(path)) ShowSoundFileError("Error while loading extra sounds");
    return false;
  }
  // Written over the table in place, so that the names keep their memory; entries a short
  // list lacks are emptied, as in a cleared table.
  std::vector<SoundFamily>& table = SoundTables().ExtraSounds;
  table.resize(kFamilies);
  const size_t present = heads->size() / kUsed;
  for (size_t f = 0; f < kFamilies; ++f) {
    // Slot 0 has no record in the file, so it is cleared separately.
    table[f][0] = ExtraSound{};
    for (size_t e = 1; e <= kEntries; ++e) {
      ExtraSound& s = table[f][e];
      const size_t i = f * kEntries + e - 1;
      // Null for entries past the end of a short file; they get no name and zero numbers.
      const char* r = i < present ? heads->data() + i * kUsed : nullptr;
      // A zero first byte marks an entry without a name. Otherwise the full width is taken, blanks
      // included.
      if (r && r[0] != 0) {
        s.Name.assign(r, kNameChars);
      } else {
        s.Name.clear();
      }
      s.Program = r ? uint8_t(r[24]) : 0;
      s.BankMsb = r ? uint8_t(r[25]) : 0;
      s.BankLsb = r ? uint8_t(r[26]) : 0;
    }
  }
  return true;
}

void ExportVoiceList() {
  const auto path =
      ChooseSoundExportFile(Paths().DocumentsPath + "/TamboroPro/USER/Extra_Voices", kVoiceListFilter, ".tbvl");
  if (path) SaveExtraSounds(*path);
}

void ImportVoiceList() {
  const auto path = ChooseSoundImportFile("", kVoiceListFilter);
  if (path) LoadExtraSounds(*path);
}

// Searches the lists in order and returns the first voice whose program and both banks match.
// Without one, and for every drum query, it falls back to the table name behind "@_", the sign
// that no extra voice was found. A program outside the table gives the sign followed by blanks.
std::string GetInstrumentName(int program, uint8_t bankMsb, uint8_t bankLsb, bool isDrum) {
  if (!isDrum) {
    for (const auto& family : SoundTables().ExtraSounds)
      for (size_t e = 1; e < family.size(); ++e) {
        const ExtraSound& s = family[e];
        // An entry whose name was emptied keeps its numbers but names nothing.
        if (!s.Empty() && s.Program == program && s.BankMsb == bankMsb && s.BankLsb == bankLsb)
          return Fixed24(s.Name);
      }
  }
  const auto& table = isDrum ? SoundTables().DrumKitNameTable : SoundTables().SoundNameTable;
  return "@_" + (program >= 0 && program < kNameTableSize ? table[size_t(program)] : Fixed24(""));
}

std::string ProgramName(int program, bool isDrum) {
  return TableName(isDrum ? SoundTables().DrumKitNameTable : SoundTables().SoundNameTable, program);
}

std::string ChannelVoiceText(int channel, bool bankNumbers) {
  if (channel < 1 || channel > 16) return "-";
  int program = 0, msb = 0, lsb = 0;
  bool remapped = false;
  {
    // The four fields are copied under one lock so that they belong to the same sound; the text is
    // built after it is released.
    std::lock_guard lock(EngineMutex());
    const ChannelEntry& c = Channels().ChannelState[size_t(channel)];
    program = c.ChannelProgram;
    msb = c.BankMsb;
    lsb = c.BankLsb;
    remapped = c.ProgramRemapped;
  }
  // A channel reset leaves the LSB at 32 whether or not the song selects a bank: that value
  // names no bank, or every channel would read as a sound missing from the table.
  const int bankLsb = lsb == kResetBankLsb ? 0 : lsb;
  const bool bank0 = msb + bankLsb == 0;
  std::string text;
  // Drum kits have no lookup by bank, so channel 10 on another bank shows its kit name with the
  // "@_" sign. Programs of 128 and up ignore the bank and take their table name on either kind of
  // channel.
  if (channel == 10)
    text = bank0 || program > 127 || program < 0 ? ProgramName(program, true)
                                                 : GetInstrumentName(program, uint8_t(msb), uint8_t(bankLsb), true);
  else if (!bank0 && program >= 0 && program < 128)
    text = GetInstrumentName(program, uint8_t(msb), uint8_t(bankLsb), false);
  else
    text = ProgramName(program, false);
  if (bankNumbers) {
    const int shown = program + (Settings().PCfrom1 ? 1 : 0);
    // The LSB is shown as stored, not as used for the lookup: after a reset, program 0 with
    // PCfrom1 set reads "(1,0,32)" before its name.
    text = "(" + std::to_string(shown) + "," + std::to_string(msb) + "," + std::to_string(lsb) + ")" + text;
  }
  // Added last so that the star stands in front of the bank numbers too.
  if (remapped) text = "*" + text;
  return text;
}

}  // namespace tb
