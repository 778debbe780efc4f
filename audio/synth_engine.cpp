/*
 * Starts, restarts and stops the two synths: the SoundFont players inside the audio control and
 * the separate synth library. A start loads and attaches the sound banks first, then stops and
 * starts the library, sends it the effect and equaliser settings, and last opens the metronome
 * player on its output. Bank handles are kept in SynthEngine() between starts, because the next
 * start needs them to detach the old banks. Reading ahead can run earlier, so that the start finds
 * its files ready.
 */
#include "audio/synth_engine.h"

#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "audio/synth_messages.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "platform/audioctl/sound_bank_package.h"
#include "platform/os/special_folders.h"
#include "platform/synth/tse_library.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Borrowed, not owned, and null while no host is registered, so the start tests it before each
// call.
SynthEngineHost* gHost = nullptr;

// The library takes its flags as -1 for on and 0 for off.
int16_t Flag(bool b) { return b ? -1 : 0; }

// The built-in banks' packages beside the program, and the extra pack's in the USER folder.
const char* const kBuiltInBanks[3] = {"H_dataI", "H_dataD", "H_dataB"};
constexpr char kExtraPackBank[] = "H_dataNimbus";
std::string BuiltInBankPath(int b) { return os::ProgramFolder() + "/" + kBuiltInBanks[b] + ".tsf2"; }
std::string ExtraPackBankPath() { return Paths().UserFolderPath + "/" + kExtraPackBank + ".tsf2"; }
std::string Member(const char* bank) { return std::string(bank) + ".dat"; }
// Text of one or two characters counts as no choice, even if a file of that name exists.
bool UserSoundFontChosen(const std::string& path) { return path.size() > 2 && FileExists(path); }
// Asked again at each use, not kept, because a failed load during the start can set nimbusoff in
// between.
bool ExtraPackInUse() { return AudioRun().ExtraPackInstalled && !Settings().nimbusoff; }

}  // namespace

void SetSynthEngineHost(SynthEngineHost* host) { gHost = host; }
SynthEngineHost* GetSynthEngineHost() { return gHost; }

SynthEngineState& SynthEngine() {
  static SynthEngineState state;
  return state;
}
const ProgramStateReset kSynthEngineReset("SynthEngine", [] { SynthEngine().reset(); });

void StartSynthEngines(std::string& soundFontPath, int) {
  auto& o = Settings();
  auto& e = SynthEngine();
  auto& ctl = Viz3od();
  auto& sf = ctl.SoundFonts();
  auto& banks = e.SoundBankHandles;
  // 1 to 3.
  e.UserSoundFontActive = UserSoundFontChosen(soundFontPath);
  e.MfxAvailable = false;
  o.mfxDelay = false;
  if (gHost) gHost->ClearDrummerPlayerFlag();
  // 4. The built-in banks leave both players; the extra pack's stays.
  for (int b = 0; b < 3; ++b) {
    // The handles are overwritten by the load below, so this is the last point where the old banks
    // can be detached; 0 means there is none.
    if (banks[b] == 0) continue;
    sf.DetachBank(kSynthStreamA, banks[b]);
    sf.DetachBank(kSynthStreamB, banks[b]);
  }
  // 5. Load and attach.
  if (e.UserSoundFontActive) {
    // The user's SoundFont takes the first slot and goes to stream A alone; neither the built-in
    // banks nor the extra pack is loaded.
    banks[0] = sf.LoadSoundFont(soundFontPath);
    sf.SetSoundFont(kSynthStreamA, banks[0]);
  } else {
    for (int b = 0; b < 3; ++b)
      banks[b] = sf.LoadBank(BuiltInBankPath(b), o.SoundBankPassword, Member(kBuiltInBanks[b]), 0);
    if (ExtraPackInUse()) {
      if (!AudioRun().StartupFinished && gHost) gHost->ShowLoadingProgress(75, "Loading NIMBUS PACK sounds");
      banks[3] = sf.LoadBank(ExtraPackBankPath(), o.SoundBankPassword, Member(kExtraPackBank), 0);
      e.ExtraPackVersion = sf.BankVersion(banks[3], 2);
      if (banks[3] == 0) {
        DialogBox().Query("Warning when load NIMBUS PACK\r\nIf problem persist refresh\\update NIMBUS PACK", "OK", "",
                          0);
        // With no version text atof gives 0, so the pack is switched off; a version such as 1.10
        // reads as 1.1 and leaves the setting on.
        if (std::atof(e.ExtraPackVersion.c_str()) < 1) o.nimbusoff = true;
      }
    }
    // Worked out after the load, so a pack just switched off is not attached.
    const bool inUse = ExtraPackInUse();
    // The order of attaching differs by stream: on A the pack follows the built-in banks, on B it
    // goes in ahead of them, twice with different last arguments. ApplyBanks comes after the whole
    // list of its stream.
    for (int b = 0; b < 3; ++b) sf.AttachBank(kSynthStreamA, banks[b], -1, 0);
    if (inUse) sf.AttachBank(kSynthStreamA, banks[3], -1, 0);
    sf.ApplyBanks(kSynthStreamA);
    if (inUse) {
      sf.AttachBank(kSynthStreamB, banks[3], -1, -1);
      sf.AttachBank(kSynthStreamB, banks[3], -1, 0);
    }
    for (int b = 0; b < 3; ++b) sf.AttachBank(kSynthStreamB, banks[b], -1, 0);
    sf.ApplyBanks(kSynthStreamB);
  }
  // 6 and 7.
  synth::Tse_Stop_engine(0);
  // The library is given the path by reference and may change it, which is why the setting is
  // stored from it afterwards. With TSElight on, the extra pack's flag goes as 0 even while the
  // pack is in use.
  synth::Tse_Init_engine(o.TSEDevice, o.AudioBuffer, o.tsepoly2, o.tsepoly, o.drmeffmode, Flag(o.AsioDriver),
                         soundFontPath, "", "", -1, o.TSElight ? 20 : 0, Flag(o.Rout[0] != 0),
                         o.TSElight ? 0 : Flag(ExtraPackInUse()));
  o.CSF2 = soundFontPath;
  // 8 to 12.
  if (o.Rout[0] == 1 || o.Rout[0] == 2)
    for (int16_t s = 0; s < 16; ++s) synth::Tse_setStreamPan(s, o.Rout[0] == 1 ? -50 : 50);
  SetSynthReverbType(o.BaseMtkVol2);
  SetSynthDelayType(o.dlypres);
  if (o.TseComp) synth::Tse_Compressor(1, o.TSECGain, o.TSECThold, o.TSECRatio);
  if (o.tseEnchhold) {
    const float f = o.tseeqfn;
    // The setting is turned into a frequency by f cubed over 100, rounded down: 93 gives 8043.57
    // and so 8043.
    synth::Tse_ParamEq(1, std::floor((f / 10) * (f / 10) * f), o.tseegn, o.tseeampl);
  }
  SetupSynthEqBands();
  if (o.TSEeqon) {
    // Needs SetupSynthEqBands above to have fixed the number of bands, and must itself come before
    // the gains are set.
    synth::Tse_EqualizerInitBands(SynthEqBands().count);
    synth::Tse_EquEanbled(1);
    std::array<int, 10> gains{};
    for (int i = 0; i < 10; ++i) gains[i] = o.TSEeq[i];
    synth::Tse_SetEqualizer(gains);
  } else {
    synth::Tse_EqualizerInitBands(0);
    synth::Tse_EquEanbled(0);
  }
  // 13.
  for (int b = 0; b < 3; ++b) sf.SetBankVolume(banks[b], float(o.tsepoly2));
  // 14. The metronome player on its output.
  if (o.metmthd >= 1 && o.metmthd <= 3) {
    // One number picks the device, the routing and the ASIO channel: metronome method 2 uses
    // output 3.
    const int n = o.metmthd + 1;
    const int16_t device = AudioOutputDevice(n);
    const uint8_t routing = o.Rout[n];
    ctl.RoutePlayer(kSynthStreamA, device);
    if (routing == 0) {
      sf.Open(kSynthStreamA, 44100, 16, 0, 16);
    } else {
      sf.Open(kSynthStreamA, 44100, 16, 1, 16);
      // A named variable, because SetAudioPlayerBalance takes a reference and writes the clamped
      // value back.
      int16_t balance = routing == 1 ? -50 : 50;
      SetAudioPlayerBalance(kSynthStreamA, balance);
    }
    if (o.drmeffmode == 1) {
      // Status 0xB9 is a controller on channel 10, the drum channel; reverb send (91) and chorus
      // send (93) go to 0.
      SendSoundFontMidi(0xB9, 91, 0);
      SendSoundFontMidi(0xB9, 93, 0);
    }
    if (o.AsioDriver && ctl.Devices().HasSeparateChannels(device)) {
      ctl.Devices().SetPlayerChannel(kSynthStreamA, o.Asout[n]);
    }
  }
}

void ReadSoundBanksAhead() {
  const ProgramSettings& o = Settings();
  if (!o.SoundFonts) return;
  synth::PrepareTseEngine(o.CSF2, o.tsepoly);
  // With a user SoundFont the built-in packages would not be used by the start, so reading them is
  // spared.
  if (UserSoundFontChosen(o.CSF2)) return;
  std::vector<audioctl::SoundBankMember> banks;
  for (int b = 0; b < 3; ++b) banks.push_back({BuiltInBankPath(b), o.SoundBankPassword, Member(kBuiltInBanks[b])});
  audioctl::ReadSoundBankPackagesAhead(banks);
}

bool SoundBanksReadAhead() { return audioctl::SoundBankReadsAheadDone() && synth::TseEnginePrepared(); }

void PrepareStyleSynthPlayer() {
  if (Settings().SoundFonts) Viz3od().SoundFonts().Prepare(kSynthStreamA);
}

void LoadVstInstrument(const std::string&) {
  DialogBox().Query(Tx("vst_plugins_cannot_be_loaded_on_linux", "VST plug-ins cannot be loaded on Linux"),
                    DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
}

void StopSynthEngine() {
  synth::Tse_Stop_engine(0);
  if (Settings().metmthd >= 1) Viz3od().SoundFonts().ClosePlayer(kSynthStreamA);
}

}  // namespace tb
