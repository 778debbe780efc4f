#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "medley/medley_model.h"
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

// The main window's song players stopped and closed, so that they let go of their files.
void ReleaseSongPlayers();

// What the finalisation tells as it goes: the step's text and the progress in percent.
using ExportStep = std::function<void(const std::string& text, int percent)>;

// After the target is in place (UI thread): the file made the current song, the lyrics and
// then the chords of every slot's span (its part up to where its fade-out begins) joined into
// it along the medley's time line, one locator per part written into it, the song taken out
// of the database and loaded again.
void FinalizeMedleyExport(const MedleyState& state, const std::string& target,
                          const std::function<void(std::string& path)>& loadSong, const ExportStep& step);

}  // namespace tb::medley
