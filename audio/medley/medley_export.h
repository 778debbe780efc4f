#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "audio/medley/medley_model.h"
#include "platform/soundedit/sound_editor.h"

namespace tb::medley {

// A track's range as its waveform view holds it when the export starts (GetTrackSelection).
struct TrackPart {
  int32_t start = 0, end = -1;
};

using TrackEditors = std::array<soundedit::SoundEditor*, kMedleyTracks>;

// Joins the parts into mix, emptied first: each track's range faded in and out in place on
// its editor, then mixed in where the previous part's fade-out begins. A track without
// sound or without a range is left out. kDone, or the first result that was not; abort
// stops between the steps with kCancelled.
int32_t JoinMedleyParts(const MedleyState& state, const TrackEditors& editors,
                        const std::array<TrackPart, kMedleyTracks>& parts, soundedit::SoundEditor& mix,
                        const std::atomic<bool>& abort);

// The WAV to MP3 conversion of the export: source, target, true when the target was made;
// the reason in error otherwise.
using Mp3Converter = std::function<bool(const std::string& source, const std::string& target, std::string* error)>;

// The mix saved as the target: a WAV, or an MP3 converted from a WAV in tmpFolder. It is
// made under a temporary name beside the target and put in its place only once it decodes,
// so a failed or cancelled export leaves an earlier target as it was and no temporary. True
// when the target is in place; the reason in error otherwise (kCancelled in result).
bool ExportMedleyFile(soundedit::SoundEditor& mix, const std::string& target, bool asMp3,
                      const std::string& tmpFolder, const Mp3Converter& convert, int32_t* result,
                      std::string* error);

}  // namespace tb::medley
