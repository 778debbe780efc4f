/*
 * Keeps the table of crossfade presets, reads and writes it as a file of fixed 128-byte slots, and
 * computes the levels of a running mix. Loading replaces the table only when the whole file
 * parses, and otherwise falls back on the built-in presets. SelectMixPreset copies one record into
 * the settings, and the curve functions read those copies. A change to the table therefore reaches
 * the mix only when a preset is selected again.
 */
#include "audio/dj/mixing_presets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/cp1252.h"
#include "audio/dj/dj_events.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/program_reset.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// A slot holds the fade-in points at 0, the fade-out points at 20, the mix time at 40 and the name
// at 44 to 75; the remaining bytes are written as zeros.
constexpr size_t kNameOffset = 44;
constexpr size_t kDataBytes = 76;
constexpr size_t kFileBytes = kMixingPresets * kMixPresetSlotBytes;

MixingPreset Builtin(const char* name, std::array<int32_t, 5> in, std::array<int32_t, 5> out, int32_t ms) {
  MixingPreset p{in, out, ms, {}};
  SetPresetName(&p, name);
  return p;
}

int32_t ReadLong(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // Lowest byte first in the file: 2C 01 00 00 reads as 300. The cast to uint8_t keeps a byte
  // above 7F from spreading its sign over the higher bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
  return static_cast<int32_t>(v);
}

void WriteLong(std::string* bytes, size_t at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

bool PointsInRange(const std::array<int32_t, 5>& points) {
  for (int32_t p : points)
    if (p < 0 || p > 100) return false;
  return true;
}

// What the crossfades can run: points are attenuations, and an offered preset lasts.
bool Plausible(const MixingPreset& p, int index) {
  if (!PointsInRange(p.FadeInPoints) || !PointsInRange(p.FadeOutPoints) || p.MixTimeMs < 0) return false;
  // Records 5 to 7 may have a mix time of 0, as empty ones do; otherwise a saved table with unused
  // records could not be loaded again.
  return index >= kOfferedMixPresets || p.MixTimeMs > 0;
}

// The curve's attenuation at p percent, on the segment p falls in.
double CurvePoint(const std::array<int32_t, 5>& points, float p) {
  if (p < 0) return 0;
  int segment = 0;
  // A percent exactly on a border stays in the lower segment, whose end is the next one's start,
  // so the curve has no step there. Points 35 and 15 at 10 % give 35 - 10 * 0.8 = 27.
  if (p > 75) segment = 3;
  else if (p > 50) segment = 2;
  else if (p > 25) segment = 1;
  const double start = points[size_t(segment)];
  const double slope = (points[size_t(segment) + 1] - start) / 25.0;
  return static_cast<float>(start + (p - segment * 25) * slope);
}

MixingPresetTableType BuiltinTable() {
  MixingPresetTableType t{};
  t[0] = Builtin("MixStd", {100, 75, 50, 25, 0}, {0, 25, 50, 75, 100}, 3000);
  t[1] = Builtin("Quick", {35, 15, 0, 0, 0}, {0, 40, 65, 90, 100}, 2500);
  t[2] = Builtin("Slow", {100, 75, 50, 25, 0}, {0, 25, 50, 75, 100}, 5000);
  t[3] = Builtin("Switch", {0, 0, 0, 0, 0}, {0, 12, 32, 60, 100}, 1000);
  t[4] = Builtin("Dj mix", {100, 86, 0, 0, 0}, {0, 0, 0, 50, 100}, 3000);
  return t;
}

// Restores all eight records, so presets in 5 to 7 are emptied as well.
const ProgramStateReset presetTableReset("mixing_presets", [] { MixingPresetTable() = BuiltinTable(); });

}  // namespace

// Until the file is read, the built-in presets with empty records after them.
MixingPresetTableType& MixingPresetTable() {
  static MixingPresetTableType table = BuiltinTable();
  return table;
}

std::string PresetCaption(const MixingPreset& preset) {
  std::string_view name(preset.PresetName.data(), preset.PresetName.size());
  // The name ends at the first zero byte or after all 32; one of zeros or spaces alone gives an
  // empty caption.
  name = name.substr(0, std::min(name.find('\0'), name.size()));
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  return Cp1252ToUtf8(name);
}

void SetPresetName(MixingPreset* preset, std::string_view name) {
  // Converted before the cut, so the limit counts single-byte characters and can't split a UTF-8
  // sequence.
  const std::string bytes = Utf8ToCp1252(name);
  preset->PresetName.fill(' ');
  std::memcpy(preset->PresetName.data(), bytes.data(), std::min(bytes.size(), preset->PresetName.size()));
}

std::string MixingPresetsPath() { return os::ProgramDataFolder() + "/mixpres.timxp"; }

std::string MixingPresetsReadPath() {
  const std::string own = MixingPresetsPath();
  return FileExists(own) ? own : os::ProgramFolder() + "/mixpres.timxp";
}

void SetDefaultMixingPresets() {
  const MixingPresetTableType builtin = BuiltinTable();
  std::copy_n(builtin.begin(), kOfferedMixPresets, MixingPresetTable().begin());
}

bool ParseMixingPresetFile(std::string_view bytes, MixingPresetTableType* table) {
  // At least 7 * 128 + 76 = 972 bytes: the last slot may lack its padding, and bytes after the
  // eighth slot are ignored.
  if (bytes.size() < (kMixingPresets - 1) * kMixPresetSlotBytes + kDataBytes) return false;
  // Filled apart from the caller's table, which one implausible record must leave untouched.
  MixingPresetTableType read{};
  for (size_t n = 0; n < kMixingPresets; ++n) {
    const size_t slot = n * kMixPresetSlotBytes;
    MixingPreset& p = read[n];
    for (size_t i = 0; i < 5; ++i) {
      p.FadeInPoints[i] = ReadLong(bytes, slot + 4 * i);
      p.FadeOutPoints[i] = ReadLong(bytes, slot + 20 + 4 * i);
    }
    p.MixTimeMs = ReadLong(bytes, slot + 40);
    std::memcpy(p.PresetName.data(), bytes.data() + slot + kNameOffset, p.PresetName.size());
    if (!Plausible(p, static_cast<int>(n))) return false;
  }
  *table = read;
  return true;
}

std::string MixingPresetFileBytes(const MixingPresetTableType& table) {
  std::string bytes(kFileBytes, '\0');
  for (size_t n = 0; n < kMixingPresets; ++n) {
    const size_t slot = n * kMixPresetSlotBytes;
    const MixingPreset& p = table[n];
    for (size_t i = 0; i < 5; ++i) {
      WriteLong(&bytes, slot + 4 * i, p.FadeInPoints[i]);
      WriteLong(&bytes, slot + 20 + 4 * i, p.FadeOutPoints[i]);
    }
    WriteLong(&bytes, slot + 40, p.MixTimeMs);
    std::memcpy(bytes.data() + slot + kNameOffset, p.PresetName.data(), p.PresetName.size());
  }
  return bytes;
}

bool LoadMixingPresets(const std::string& path) {
  if (!FileExists(path)) {
    SetDefaultMixingPresets();
    return false;
  }
  const std::optional<std::string> bytes = os::ReadInputFile(path, kFileBytes * 4);
  if (bytes && ParseMixingPresetFile(*bytes, &MixingPresetTable())) return true;
  DialogBox().Query("error loading mixing type", DialogBox().OKOnly(), "", 0);
  // A failed parse leaves the old records in place, and the defaults cover only 0 to 4, so 5 to 7
  // are emptied here.
  MixingPresetTable() = {};
  SetDefaultMixingPresets();
  return false;
}

bool SaveMixingPresets(const std::string& path) {
  if (os::WriteFileAtomic(path, MixingPresetFileBytes(MixingPresetTable()))) return true;
  DialogBox().Query("Error saving mixing type :" + std::string(std::strerror(errno)), DialogBox().OKOnly(), "", 0);
  return false;
}

bool SelectMixPreset(int32_t index) {
  ProgramSettings& o = Settings();
  if (index == -1) {
    // From preset 4, or a stored type beyond it, the next one is 0.
    index = o.mixType >= kOfferedMixPresets - 1 ? 0 : o.mixType + 1;
  } else if (index < 0 || index >= kOfferedMixPresets) {
    return false;
  }
  o.mixType = static_cast<uint8_t>(index);
  const MixingPreset& p = MixingPresetTable()[size_t(index)];
  o.MixI = p.FadeInPoints;
  o.MixO = p.FadeOutPoints;
  o.FadeOutTime = p.MixTimeMs;
  // Sent after the settings are written, so a directly connected window already reads the new mix.
  emit dj::Events().MixPresetSelected(PresetCaption(p));
  return true;
}

float FadeInCurveValue(float percent) {
  // The full level is reached at 100 % even if the curve's last point isn't 0.
  if (percent >= 100) return 100;
  return static_cast<float>(100 - CurvePoint(Settings().MixI, percent));
}

float FadeOutCurveValue(float percent) {
  if (percent >= 100) return 0;
  // With points 32 and 60 at 50 and 75 %, 60 % gives an attenuation of 43.2 and so a level of
  // 56.8.
  return static_cast<float>(100 - CurvePoint(Settings().MixO, percent));
}

}  // namespace tb
