#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// One crossfade preset. Curve points are attenuations at 0, 25, 50, 75 and 100 % of the mix:
// 0 full level, 100 silence.
struct MixingPreset {
  std::array<int32_t, 5> FadeInPoints{};
  std::array<int32_t, 5> FadeOutPoints{};
  int32_t MixTimeMs = 0;
  // The file's 32 Windows-1252 bytes as they stand: an unused record keeps its zeros.
  std::array<char, 32> PresetName{};
  bool operator==(const MixingPreset&) const = default;
};

inline constexpr int kMixingPresets = 8;
inline constexpr int kOfferedMixPresets = 5;  // the editor and the cycling offer 0 to 4
inline constexpr size_t kMixPresetSlotBytes = 128;

// The name as shown (trimmed of spaces), and a name set: cut to 32 bytes, padded with spaces.
std::string PresetCaption(const MixingPreset& preset);
void SetPresetName(MixingPreset* preset, std::string_view name);

using MixingPresetTableType = std::array<MixingPreset, kMixingPresets>;
MixingPresetTableType& MixingPresetTable();

// Records 0 to 4 become the built-in presets; 5 to 7 stay as they are.
void SetDefaultMixingPresets();
// The presets file "mixpres.timxp" where the program keeps what it writes (the user's copy
// of an installed program), read there at the next start.
std::string MixingPresetsPath();
// The file read at start: the user's copy, or else an older one the program kept beside itself.
std::string MixingPresetsReadPath();
// A missing file gives the built-in presets silently; a short or damaged one tells so and
// gives them too. True when the file was read.
bool LoadMixingPresets(const std::string& path);
// All eight records, written beside and renamed over; false (after telling) on failure.
bool SaveMixingPresets(const std::string& path);
// The bytes of the file for the table, and the table a file's bytes give (false when short
// or damaged: the table is then untouched).
std::string MixingPresetFileBytes(const MixingPresetTableType& table);
bool ParseMixingPresetFile(std::string_view bytes, MixingPresetTableType* table);

// Makes preset index (0 to 4, -1 the next one) the running configuration: MixI, MixO and
// FadeOutTime of the settings, and tells the windows its name. Another index is refused.
bool SelectMixPreset(int32_t index);

// The incoming song's level (0..100) at percent of the mix, from MixI; 100 from 100 % on.
float FadeInCurveValue(float percent);
// The outgoing song's level, from MixO; 0 from 100 % on.
float FadeOutCurveValue(float percent);

}  // namespace tb
