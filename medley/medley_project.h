#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "medley/medley_model.h"

namespace tb::medley {

// A medley project (.tmpj): 11 records of 2048 bytes, one per slot: the song's path
// blank-padded to 1024 bytes, then FadeInMs, FadeOutMs, PartStartMs, PartEndMs,
// PartLengthMs, GainPercent and PitchSemitones as little-endian 32-bit integers, then filler.
inline constexpr size_t kProjectRecordBytes = 2048;
inline constexpr size_t kProjectPathBytes = 1024;
inline constexpr size_t kProjectDataBytes = kProjectPathBytes + 7 * 4;

// The file's bytes; nothing, with the reason in error, when a path does not fit its record.
std::optional<std::string> BuildMedleyProject(const MedleyState& state, std::string* error);
// Written beside the file and renamed over it, so an earlier project stays whole until the
// new one is. False with the reason in error.
bool SaveMedleyProject(const std::string& path, const MedleyState& state, std::string* error);

// What a project file holds per slot: nothing where the file is too short for the record or
// the record is damaged (a path with a control character, a value outside what the window
// can set).
struct MedleyProject {
  std::array<std::optional<MedleyTrack>, kMedleySlots> records;
};
MedleyProject ParseMedleyProject(std::string_view bytes);
// False with the reason in error when the file cannot be read.
bool ReadMedleyProject(const std::string& path, MedleyProject* project, std::string* error);

// Puts the project's records in place of the state's: a slot the file lacks, or whose song is
// not found, becomes empty. The paths of the songs not found, for the window to name.
std::vector<std::string> ApplyMedleyProject(const MedleyProject& project, MedleyState* state,
                                            const std::function<bool(const std::string&)>& songExists);

}  // namespace tb::medley
