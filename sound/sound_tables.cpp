#include "sound/sound_tables.h"

#include <mutex>

#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "core/program_reset.h"
#include "midi/song_model.h"
#include "midi/voice_names.h"
#include "platform/audioctl/audio_control.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr size_t kNameChars = 24;
constexpr int kResetBankLsb = 32;
constexpr int kMelodicBank = 0, kSupplementaryBank = 2, kExtraPackBank = 3;

std::string Fixed24(std::string name) {
  name.resize(kNameChars, ' ');
  return name;
}

}  // namespace

SoundTableState& SoundTables() {
  static SoundTableState state;
  return state;
}
const ProgramStateReset kSoundTablesReset("SoundTables", [] { SoundTables().reset(); });

void BuildExtraSoundsFromSynth(const PresetNameQuery& presetName) {
  auto& table = SoundTables().ExtraSounds;
  const bool extraPack = AudioRun().ExtraPackInstalled && !Settings().nimbusoff;
  int n = 0;
  for (int p = 0; p < 128; ++p) {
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
      if (name.empty()) name = presetName(kSupplementaryBank, p, b);
      add(name, b);
    }
    if (extraPack)
      for (int b = 64; b <= 96; ++b) add(presetName(kExtraPackBank, p, b), b);
  }
}

void LoadSoundTables(bool skipSynthNames) {
  SoundTables().reset();
  if (skipSynthNames || !Settings().SoundFonts) return;
  BuildExtraSoundsFromSynth([](int soundBank, int preset, int bank) {
    const int32_t handle = SynthEngine().SoundBankHandles[size_t(soundBank)];
    return handle == 0 ? std::string() : Viz3od().SoundFonts().PresetName(handle, preset, bank);
  });
}

std::string GetInstrumentName(int program, uint8_t bankMsb, uint8_t bankLsb, bool isDrum) {
  if (!isDrum) {
    for (const auto& family : SoundTables().ExtraSounds)
      for (size_t e = 1; e < family.size(); ++e) {
        const ExtraSound& s = family[e];
        if (s.Program == program && s.BankMsb == bankMsb && s.BankLsb == bankLsb) return Fixed24(s.Name);
      }
  }
  return "@_" + Fixed24(isDrum ? DrumKitName(program) : MelodicVoiceName(program));
}

std::string ChannelVoiceText(int channel, bool bankNumbers) {
  if (channel < 1 || channel > 16) return MelodicVoiceName(-1);
  int program = 0, msb = 0, lsb = 0;
  bool remapped = false;
  {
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
  if (channel == 10)
    text = bank0 ? DrumKitName(program) : GetInstrumentName(program, uint8_t(msb), uint8_t(bankLsb), true);
  else if (!bank0 && program >= 0 && program < 128)
    text = GetInstrumentName(program, uint8_t(msb), uint8_t(bankLsb), false);
  else
    text = MelodicVoiceName(program);
  if (bankNumbers) {
    const int shown = program + (Settings().PCfrom1 ? 1 : 0);
    text = "(" + std::to_string(shown) + "," + std::to_string(msb) + "," + std::to_string(lsb) + ")" + text;
  }
  if (remapped) text = "*" + text;
  return text;
}

}  // namespace tb
