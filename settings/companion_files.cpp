/*
 * Saves and restores companion settings through four small text files holding bare values, one per
 * line in a fixed order, so each Save function and its matching Load must agree on that order
 * exactly. A save gathers values from the store behind Companion() into a ValueWriter and writes
 * them in one go. A load pulls them back through a ValueReader, which checks each one, then
 * updates the store and, when one is registered, the view. A file with a value that fails its
 * check is deleted. The view is told only during a load, so it has to be registered beforehand to
 * show the restored state.
 */
#include "settings/companion_files.h"

#include <filesystem>
#include <system_error>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "settings/settings_fields.h"

namespace tb {

namespace {

// Not owned, and null while no view is registered, so every use is guarded and the store is
// updated either way. A registered view must outlive its registration.
CompanionFilesView* g_view = nullptr;

// The values of one file in order, a line break ending each.
class ValueReader {
 public:
  explicit ValueReader(const std::string& path) {
    std::string bytes;
    if (ReadFileBytes(path, bytes)) text_ = DecodeText(bytes);
    fields_ = FieldReader(text_);
  }
  // Copying is barred, which keeps fields_ paired with the text_ it was built from.
  ValueReader(const ValueReader&) = delete;
  ValueReader& operator=(const ValueReader&) = delete;

  // False covers both running out of fields and a field that fails to parse within min to max.
  bool Whole(int64_t min, int64_t max, int64_t& value) {
    std::string field;
    return fields_.Next(field) && ParseWholeNumber(field, min, max, value);
  }
  // Parsing goes through 64 bits with the 32-bit limits as range, so 3000000000 is refused rather
  // than wrapped. On failure the caller's value is untouched.
  bool Long(int32_t& value) {
    int64_t v = 0;
    if (!Whole(INT32_MIN, INT32_MAX, v)) return false;
    value = int32_t(v);
    return true;
  }
  bool Flag(bool& value) {
    std::string field;
    return fields_.Next(field) && ParseBoolean(field, value);
  }

 private:
  std::string text_;
  FieldReader fields_{""};
};

class ValueWriter {
 public:
  void Whole(int64_t value) { text_ += std::to_string(value) + "\r\n"; }
  void Flag(bool value) { text_ += FormatBoolean(value) + "\r\n"; }
  // Whatever fails leaves the file as it was.
  void Save(const std::string& path) const {
    if (!path.empty()) os::WriteFileAtomic(path, std::string_view(text_));
  }

 private:
  std::string text_;
};

void DeleteDamaged(const std::string& path) {
  // The error_code overload keeps a failed delete from throwing; the file then stays and is tried
  // again at the next load.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

CompanionSettings& Companion() {
  // Built on the first call, so code running during static initialisation can use the store
  // whatever the order of source files.
  static CompanionSettings store;
  return store;
}
const ProgramStateReset kCompanionReset("Companion", [] { Companion().reset(); });

void SetCompanionFilesView(CompanionFilesView* view) { g_view = view; }

std::string OtherLocksPath() { return os::ProgramDataFolder() + "/othlock.ini"; }
std::string ChannelLocksPath() { return os::ProgramDataFolder() + "/chnlock.ini"; }

void SaveChannelDevices() {
  ValueWriter out;
  // Channels count from 1, so element 0 is not saved and the file has 16 lines.
  for (int ch = 1; ch <= 16; ++ch) out.Whole(Companion().OutputPort[ch]);
  out.Save(Paths().ChannelDevicesPath);
}

void LoadChannelDevices() {
  CompanionSettings& c = Companion();
  const ProgramSettings& s = Settings();
  // The device lock applies only with allowMMout on and SoundFonts off. Otherwise it is cleared,
  // while the saved file and the current ports stay as they are.
  if (!s.allowMMout || s.SoundFonts) {
    c.ChannelDevicesLocked = false;
    if (g_view) {
      g_view->SetCheckLock(false);
      g_view->EnableCheckLock(false);
    }
    return;
  }
  if (g_view) g_view->EnableCheckLock(true);
  const std::string path = Paths().ChannelDevicesPath;
  if (!FileExists(path)) return;

  ValueReader in(path);
  for (int ch = 1; ch <= 16; ++ch) {
    int64_t port = 0;
    if (!in.Whole(0, 31, port)) {  // a port past the device list is damage too
      DeleteDamaged(path);
      return;
    }
    c.OutputPort[ch] = uint8_t(port);
    if (g_view) {
      // Stored ports count from 0 but the view is asked for port + 1, so port 0 fetches text 1.
      // The short label is cut to 7 characters; the last argument carries the full text.
      const std::string text = g_view->MidiOutDeviceText(int(port) + 1);
      g_view->SetDevOut(ch, Utf8Left(TrimSpaces(text), 7), "Midi out device " + text);
    }
  }
  // The file holds no lock flag: reading all 16 ports successfully is what turns the lock on.
  c.ChannelDevicesLocked = true;
  if (g_view) g_view->SetCheckLock(true);
}

void SaveChannelOutputs() {
  ValueWriter out;
  for (int ch = 1; ch <= 16; ++ch) out.Whole(Companion().OutputChannel[ch]);
  out.Save(Paths().ChannelOutputsPath);
}

void LoadChannelOutputs() {
  CompanionSettings& c = Companion();
  const std::string path = Paths().ChannelOutputsPath;
  // A missing file means unlocked; the channels already in the store are kept.
  if (!FileExists(path)) {
    c.ChannelOutputsLocked = false;
    if (g_view) g_view->SetCheckOutTracks(false);
    return;
  }
  ValueReader in(path);
  for (int ch = 1; ch <= 16; ++ch) {
    int64_t channel = 0;
    if (!in.Whole(1, 16, channel)) {  // no channel outside 1..16 reaches the router
      DeleteDamaged(path);
      return;
    }
    c.OutputChannel[ch] = uint8_t(channel);
  }
  c.ChannelOutputsLocked = true;
  if (g_view) g_view->SetCheckOutTracks(true);
}

void SaveLockStates() {
  const CompanionSettings& c = Companion();
  ValueWriter out;
  out.Flag(c.VolumeLock);
  out.Flag(c.EqualiserLock);
  out.Flag(c.CoverLock);
  out.Whole(c.CoverIndex);
  out.Whole(c.SliderAudioVol);
  for (int32_t pos : c.SliderEq) out.Whole(pos);
  out.Flag(c.AutomaticLock);
  out.Flag(c.PanelLock);
  out.Flag(c.MidiVolumeLock);
  out.Flag(c.DrumPartsLock);
  out.Whole(c.SliderMidiVol);
  for (bool on : c.CheckDrum) out.Flag(on);
  out.Flag(c.CombinationLock);
  out.Flag(c.GainLock);
  out.Whole(c.SliderCHGain);
  out.Save(OtherLocksPath());
}

void LoadLockStates() {
  CompanionSettings& c = Companion();
  // Set before the file is looked for, so the combination lock is on unless a file says otherwise.
  c.CombinationLock = true;
  const std::string path = OtherLocksPath();
  if (!FileExists(path)) return;

  // Every value is read before any is applied; the flags take theirs as they come.
  ValueReader in(path);
  int32_t audioVol = 0, midiVol = 0, gain = 0;
  std::array<int32_t, 3> eq{};
  std::array<bool, 8> drums{};
  // The && chain reads left to right in the order SaveLockStates writes and stops at the first
  // failure. Moving one term would shift every later value.
  bool ok = in.Flag(c.VolumeLock) && in.Flag(c.EqualiserLock) && in.Flag(c.CoverLock) &&
            in.Long(c.CoverIndex) && in.Long(audioVol) && in.Long(eq[0]) && in.Long(eq[1]) &&
            in.Long(eq[2]) && in.Flag(c.AutomaticLock) && in.Flag(c.PanelLock) &&
            in.Flag(c.MidiVolumeLock) && in.Flag(c.DrumPartsLock) && in.Long(midiVol);
  for (bool& on : drums) ok = ok && in.Flag(on);
  ok = ok && in.Flag(c.CombinationLock) && in.Flag(c.GainLock) && in.Long(gain);
  if (!ok) {
    DeleteDamaged(path);
    return;
  }

  CompanionFilesView* v = g_view;
  c.SliderAudioVol = audioVol;
  if (v) {
    v->SetSliderPos(LockSlider::SliderAudioVol, audioVol);
    v->SetLockButton(LockButton::CheckLockVol, c.VolumeLock);
    v->SetAudioPlayerVolume(kSongPlayerA, audioVol, -1);
    v->SetAudioPlayerVolume(kSongPlayerB, audioVol, -1);
  }
  // Mirrored into the program settings even when there is no view.
  Settings().AudioVol = audioVol;

  if (v) v->SetLockButton(LockButton::CheckLockEq, c.EqualiserLock);
  constexpr LockSlider kEqSliders[] = {LockSlider::SliderEq0, LockSlider::SliderEq1,
                                       LockSlider::SliderEq2};
  for (int band = 0; band < 3; ++band) {
    c.SliderEq[band] = eq[band];
    if (v) {
      v->SetSliderPos(kEqSliders[band], eq[band]);
      v->SliderEq_Scroll(band, eq[band]);
    }
  }

  if (v) {
    v->SetLockButton(LockButton::CheckLockCover, c.CoverLock);
    v->SetCoverIndex(c.CoverIndex);
    v->SetLockButton(LockButton::LockScroll, c.PanelLock);
    v->SetLockButton(LockButton::CheckLockMidiVol, c.MidiVolumeLock);
    v->SetLockButton(LockButton::CheckLockDmPartOff, c.DrumPartsLock);
    v->SetSliderPos(LockSlider::SliderMidiVol, midiVol);
  }
  c.SliderMidiVol = midiVol;
  // Only the low byte is kept here, while the slider value stays whole: 300 gives 44.
  c.MidiMasterVolume = uint8_t(midiVol & 0xFF);

  if (v) {
    v->SetLockButton(LockButton::CheckLockGain, c.GainLock);
    v->SetSliderPos(LockSlider::SliderCHGain, gain);
  }
  c.SliderCHGain = gain;
  c.AudioGain = gain;

  // Unlike the sliders, which are restored whatever their locks say, the drum parts are applied
  // only when locked. DrumPartState is the inverse of the check: checked gives 0, unchecked gives
  // 1.
  if (c.DrumPartsLock) {
    for (int part = 0; part < 8; ++part) {
      if (v) v->SetCheckDrum(part, drums[part]);
      c.CheckDrum[part] = drums[part];
      c.DrumPartState[part] = drums[part] ? 0 : 1;
    }
  }
}

void SaveChannelLocks() {
  const CompanionSettings& c = Companion();
  ValueWriter out;
  // Runs from 0, unlike the per-channel files, giving 17 records of four lines, 68 in all.
  for (int i = 0; i <= 16; ++i) {
    out.Flag(c.ProgramLock[i]);
    out.Whole(c.BankMSB[i]);
    out.Whole(c.BankLSB[i]);
    out.Whole(c.Program[i]);
  }
  out.Save(ChannelLocksPath());
}

void LoadChannelLocks() {
  CompanionSettings& c = Companion();
  const std::string path = ChannelLocksPath();
  if (!FileExists(path)) return;
  ValueReader in(path);
  // Records are applied one by one: those before a damaged one stay.
  for (int i = 0; i <= 16; ++i) {
    int32_t msb = 0, lsb = 0, program = 0;
    // All four values are read even for an unlocked record, since the next record starts right
    // after them.
    if (!in.Flag(c.ProgramLock[i]) || !in.Long(msb) || !in.Long(lsb) || !in.Long(program)) {
      DeleteDamaged(path);
      return;
    }
    // An unlocked record leaves the current bank and program alone.
    if (c.ProgramLock[i]) {
      c.BankMSB[i] = uint8_t(msb & 0xFF);
      c.BankLSB[i] = uint8_t(lsb & 0xFF);
      c.Program[i] = program;
    }
  }
}

}  // namespace tb
