/*
 * Stores the medley's slots as fixed-size binary records and reads them back. Saving builds all
 * the bytes in memory first, so a refused path leaves the file on disk untouched. Loading goes
 * through a MedleyProject of optional records, each checked on its own; only applying that to a
 * MedleyState changes slots and asks whether the songs exist.
 */
#include "medley/medley_project.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/os/files.h"
#include "platform/os/input_file.h"

namespace tb::medley {
namespace {

// The record's numbers in their order in the file.
constexpr std::array<int32_t MedleyTrack::*, 7> kFields = {
    &MedleyTrack::FadeInMs,     &MedleyTrack::FadeOutMs,   &MedleyTrack::PartStartMs,   &MedleyTrack::PartEndMs,
    &MedleyTrack::PartLengthMs, &MedleyTrack::GainPercent, &MedleyTrack::PitchSemitones,
};

constexpr int32_t kMaxFadeMs = 5000;  // the fade sliders' range

// Lowest byte first on every machine: 1000 becomes E8 03 00 00. The unsigned copy makes the shifts
// work on the plain bit pattern, so -1 becomes four FF bytes.
void PutInt(std::string* out, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out->push_back(char((u >> (8 * i)) & 0xFF));
}

int32_t GetInt(std::string_view at) {
  uint32_t u = 0;
  // Without the uint8_t step a byte of 0x80 or more would be sign-extended where char is signed
  // and spill ones into the higher bytes.
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(at[size_t(i)])) << (8 * i);
  return int32_t(u);
}

std::optional<MedleyTrack> ParseRecord(std::string_view record) {
  std::string_view path = record.substr(0, kProjectPathBytes);
  while (!path.empty() && path.front() == ' ') path.remove_prefix(1);
  while (!path.empty() && path.back() == ' ') path.remove_suffix(1);
  for (char c : path)
    if (uint8_t(c) < 0x20) return std::nullopt;
  MedleyTrack t;
  t.TrackFilePath = std::string(path);
  for (size_t i = 0; i < kFields.size(); ++i) t.*kFields[i] = GetInt(record.substr(kProjectPathBytes + 4 * i, 4));
  // One value out of range drops the record as a whole. An end of -1 passes because it means the
  // sound's end; pitch and stored length are not checked.
  const bool sound = t.FadeInMs >= 0 && t.FadeInMs <= kMaxFadeMs && t.FadeOutMs >= 0 && t.FadeOutMs <= kMaxFadeMs &&
                     t.PartStartMs >= 0 && t.PartEndMs >= -1 && t.GainPercent > -100;
  if (!sound) return std::nullopt;
  return t;
}

}  // namespace

std::optional<std::string> BuildMedleyProject(const MedleyState& state, std::string* error) {
  std::string out;
  out.reserve(kMedleySlots * kProjectRecordBytes);
  for (size_t i = 0; i < state.MedleyTracks.size(); ++i) {
    const MedleyTrack& t = state.MedleyTracks[i];
    // A path cut to fit would name another file: refused.
    if (t.TrackFilePath.size() > kProjectPathBytes) {
      *error = "The path of track " + std::to_string(i + 1) + " is longer than " + std::to_string(kProjectPathBytes) +
               " bytes and cannot be saved in a project: " + t.TrackFilePath;
      return std::nullopt;
    }
    out += t.TrackFilePath;
    out.append(kProjectPathBytes - t.TrackFilePath.size(), ' ');
    for (int32_t MedleyTrack::*f : kFields) PutInt(&out, t.*f);
    // Zeros fill the record up to its fixed size, so record i begins at i * kProjectRecordBytes,
    // where the parser looks for it.
    out.append(kProjectRecordBytes - kProjectDataBytes, '\0');
  }
  return out;
}

bool SaveMedleyProject(const std::string& path, const MedleyState& state, std::string* error) {
  const std::optional<std::string> bytes = BuildMedleyProject(state, error);
  if (!bytes) return false;
  if (os::WriteFileAtomic(path, *bytes)) return true;
  *error = "The project could not be written to " + path + ": " + std::strerror(errno);
  return false;
}

MedleyProject ParseMedleyProject(std::string_view bytes) {
  MedleyProject p;
  for (size_t i = 0; i < p.records.size(); ++i) {
    const size_t at = i * kProjectRecordBytes;
    // Only the data bytes need to be there, so a last record cut short in its padding still
    // counts; a shorter file leaves the remaining records empty.
    if (bytes.size() < at + kProjectDataBytes) break;
    p.records[i] = ParseRecord(bytes.substr(at, kProjectDataBytes));
  }
  return p;
}

bool ReadMedleyProject(const std::string& path, MedleyProject* project, std::string* error) {
  const std::optional<std::string> bytes = os::ReadInputFile(path, kMedleySlots * kProjectRecordBytes);
  if (!bytes) {
    *error = "The project " + path + " could not be read";
    return false;
  }
  *project = ParseMedleyProject(*bytes);
  return true;
}

std::vector<std::string> ApplyMedleyProject(const MedleyProject& project, MedleyState* state,
                                            const std::function<bool(const std::string&)>& songExists) {
  std::vector<std::string> missing;
  for (size_t i = 0; i < project.records.size(); ++i) {
    MedleyTrack& slot = state->MedleyTracks[i];
    const std::optional<MedleyTrack>& read = project.records[i];
    // A record the file lacks, or one that cannot be read, counts as a blank one.
    const std::string path = read ? read->TrackFilePath : std::string();
    if (!path.empty() && songExists(path)) {
      slot = *read;  // no kept range: a project holds none
      continue;
    }
    // A song not found is told; its slot keeps the path and the values it had.
    if (path.size() > 4) missing.push_back(path);
    // Reached with an empty path too, which clears the slot's song but leaves its other values; a
    // path of four bytes or fewer is stored without being listed as missing.
    slot.TrackFilePath = path;
  }
  return missing;
}

}  // namespace tb::medley
