/*
 * Loads the tracks of a multitrack song onto their players and then switches equaliser bands,
 * meters, outputs and volumes for them. LoadMultitrack fills the shared player map and track
 * table, in which one index stands for the same track: 0 is the main track, the extra tracks
 * follow from 1. The other functions read that map and table, so they act on whatever was loaded
 * last. Three remembered switches keep repeated calls from adding, removing or detaching twice.
 */
#include "audio/multitrack.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/audio_engine_setup.h"
#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "audio/track_eq_bands.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/waiting_view.h"
#include "midi/midi_events.h"
#include "midi/notice_events.h"
#include "midi/output_router.h"
#include "platform/archive/archive.h"
#include "platform/archive/safe_paths.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// 1020 + 4 = 1024, so the name takes bytes 1024 to 1278.
constexpr size_t kMainTrackField = 255 * 4 + 4;  // after title, artist, author, genre and key
constexpr size_t kNameLength = 255;

struct Switches {
  bool bandsAdded = false, metersDetached = false, outputsApplied = false;
};
// Built on the first call, so code running during static initialisation can use it too.
Switches& State() {
  static Switches s;
  return s;
}

std::string WorkFolder() { return Paths().TempFolderPath; }

// A name from the archive or its header may hold folders, "..", or a drive: only its last
// cleaned part names the file in the work folder.
std::string WorkFileName(std::string_view name) {
  // Trailing slashes go before the cut at the last slash; "songs/a/" would otherwise end as an
  // empty name instead of "a".
  std::string clean = archive::CleanEntryName(name);
  while (!clean.empty() && clean.back() == '/') clean.pop_back();
  const size_t slash = clean.rfind('/');
  if (slash != std::string::npos) clean.erase(0, slash + 1);
  // A cleaned name of only "_" counts as no name, and ExtractToWorkFolder then unpacks nothing.
  return clean == "_" ? std::string() : clean;
}

// Unpacks one entry as WorkFolder/<its safe name>; the path, or empty on failure.
std::string ExtractToWorkFolder(archive::Archive& zip, const std::string& entry) {
  const std::string name = WorkFileName(entry);
  if (name.empty()) return {};
  std::error_code ec;
  // The staging folder lies inside the work folder, so the finished file only has to be renamed.
  // It is emptied first, in case an earlier run left something there.
  const std::filesystem::path staging = std::filesystem::path(WorkFolder()) / ".tmt_unpack";
  std::filesystem::remove_all(staging, ec);
  std::filesystem::create_directories(staging, ec);
  std::string result;
  if (zip.Extract(entry, Settings().MultitrackArchivePassword, staging.string()) == 0) {
    const std::filesystem::path target = std::filesystem::path(WorkFolder()) / name;
    // The entry is looked up under its cleaned path with folders and lands under its last part
    // alone. Entries "a/x.jpg" and "b/x.jpg" thus share one target, and the later one replaces the
    // earlier.
    std::filesystem::rename(staging / archive::CleanEntryName(entry), target, ec);
    // Read before the clean-up below, which overwrites ec with its own outcome.
    if (!ec) result = target.string();
  }
  std::filesystem::remove_all(staging, ec);
  return result;
}

bool IsAudioEntry(const std::string& name, bool folder) {
  const std::string type = UpperLastThree(name);
  return type == "MP3" || (type == "WAV" && !folder);
}

bool SameName(const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); }

// An archive entry is loaded straight from the archive with its password, without being unpacked;
// a plain file goes through LoadRouted when the song is routed. AudioFastLoad picks the variant in
// each case.
int32_t LoadTrack(int16_t player, const std::string& entry, const std::string& archivePath, bool isArchive) {
  const ProgramSettings& o = Settings();
  audioctl::AudioControl& ctl = Viz3od();
  const std::string& password = Settings().MultitrackArchivePassword;
  if (isArchive)
    return o.AudioFastLoad ? ctl.LoadZipEntryFast(player, archivePath, password, entry, 0)
                           : ctl.LoadZipEntry(player, archivePath, password, entry, 0);
  if (AudioState().SongRouted) return ctl.LoadRouted(player, entry, o.AudioFastLoad ? 1 : 0);
  return o.AudioFastLoad ? ctl.LoadFast(player, entry) : ctl.Load(player, entry);
}

// Carries no data: ReadArchive and the track loop throw it to give up, and LoadMultitrack turns it
// into the one message.
class InvalidArchive {};

// The candidates of an archive: its audio entries; everything else is unpacked beside. The
// header's main track is unpacked too and named in mainName.
std::vector<std::string> ReadArchive(const std::string& path, std::string& mainName, std::string& mainPath) {
  std::error_code ec;
  // These may be left from the previous song. An archive without a header would otherwise take its
  // main track name from the old one.
  for (const char* old : {"_tmtheader.h", "tmt_syn.ttx"}) std::filesystem::remove(WorkFolder() + "/" + old, ec);
  archive::Archive zip;
  if (!zip.Open(path, Settings().MultitrackArchivePassword)) throw InvalidArchive();
  const int32_t n = zip.Count();
  if (n <= 0) throw InvalidArchive();
  ShowWaiting("Open Tmt File", "Please wait...", 0, false);
  std::vector<std::string> candidates, others;
  for (int32_t i = 0; i < n; ++i) {
    bool folder = false;
    const std::string name = zip.Name(i, &folder);
    (IsAudioEntry(name, folder) ? candidates : others).push_back(name);
  }
  // The header is among these entries, so they have to be unpacked before its name is read below.
  for (const std::string& name : others) {
    if (name.size() > 3) ExtractToWorkFolder(zip, name);
  }
  mainName = ReadTmtMainTrackName(WorkFolder() + "/_tmtheader.h");
  Viz3od().ClosePlayer(kSongPlayerA);
  const auto main = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const std::string& c) { return SameName(c, mainName); });
  // Without a header mainName is empty and matches no audio entry, so such an archive is refused
  // here as well.
  if (main == candidates.end()) throw InvalidArchive();
  mainPath = ExtractToWorkFolder(zip, *main);
  if (mainPath.empty()) throw InvalidArchive();
  // The main track is still in this list; LoadMultitrack leaves it out by its name.
  return candidates;
}

}  // namespace

std::string TmtMainTrackNameOf(std::string_view header) {
  if (header.size() <= kMainTrackField) return {};
  std::string field(header.substr(kMainTrackField, kNameLength));
  // The length 2 is needed, since the literal would otherwise end at its NUL. Spaces and NULs are
  // cut at the end, only spaces at the front.
  const size_t end = field.find_last_not_of(std::string_view(" \0", 2));
  field.erase(end == std::string::npos ? 0 : end + 1);
  const size_t start = field.find_first_not_of(' ');
  return Cp1252ToUtf8(start == std::string::npos ? std::string() : field.substr(start));
}

std::string ReadTmtMainTrackName(const std::string& headerPath) {
  os::InputFile in(headerPath);
  return TmtMainTrackNameOf(in.Read(0, kMainTrackField + kNameLength));
}

std::string LoadMultitrack(const std::string& path, bool isArchive) {
  // Returns before anything is changed, so the tracks loaded earlier stay as they are.
  if (RunFlags().MidiRecordingOn) {
    midi::Notice("MIDI IS IN RECORDING. Exit record to load TMT files");
    return {};
  }
  MultitrackPlayerMapState& map = MultitrackPlayerMap();
  auto& tracks = MultitrackTrack();
  map.TrackCount = 0;
  MultitrackPath() = path;
  std::string result;
  try {
    std::vector<std::string> candidates;
    std::string mainName, mainPath;
    if (isArchive) {
      candidates = ReadArchive(path, mainName, mainPath);
    } else {
      std::string folder = GetFolderOfPath(path), patterns = "*.wav;*.mp3";
      candidates = ListFilesInFolder(folder, patterns, false, true);
    }
    // Reached only when ReadArchive has not thrown. Names and paths are cleared; output, pan and
    // volume of each slot stay.
    for (MultitrackTrackEntry& t : tracks) t.TrackName.clear(), t.TrackPath.clear();
    // The limit counts the candidates looked at, including those skipped below.
    for (size_t i = 0; i < candidates.size() && i < 16; ++i) {
      const std::string& entry = candidates[i];
      if (entry.empty() || SameName(entry, path) || SameName(entry, mainName)) continue;
      // Counting up first leaves slot 0 free for the main track.
      const int t = ++map.TrackCount;
      // The table ends at index 15, so this has to come before slot 16 is used.
      if (t >= 16) throw InvalidArchive();
      LoadTrack(map.Players[size_t(t)], entry, path, isArchive);
      tracks[size_t(t)].TrackPath = entry;
      tracks[size_t(t)].TrackName = GetFileNameFromPath(entry, true);
    }
    const std::string main = isArchive ? mainPath : path;
    tracks[0].TrackPath = main;
    tracks[0].TrackName = GetFileNameFromPath(main, true);
    // Adds the main track to the count: three extra tracks make 4.
    ++map.TrackCount;
    if (isArchive) result = main;
  } catch (const InvalidArchive&) {
    DialogBox().Query("Invalid TMT file!", DialogBox().OKOnly(), "", 0);
  }
  // Takes down the waiting view from ReadArchive, after a refusal too.
  ShowWaiting("", "", -1, false);
  return result;
}

void SetTrackEqBands(bool remove) {
  Switches& s = State();
  audioctl::AudioControl& ctl = Viz3od();
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  // Leaves when the bands are already in the wanted state: adding while added, or removing while
  // not added.
  if (remove == !s.bandsAdded) return;
  // TrackCount 5 gives tracks 2 and 3; below 4 there are none. Removal goes by the count at that
  // moment, so it must still be the one the bands were added with.
  for (int t = 2; t <= std::min<int>(map.TrackCount - 2, 15); ++t) {
    for (const TrackEqBand& b : kTrackEqBands) {
      if (remove)
        ctl.RemoveEqBand(map.Players[size_t(t)], b.centre);
      else
        ctl.AddEqBand(map.Players[size_t(t)], b.centre, b.width, 0);
    }
  }
  s.bandsAdded = !remove;
}

void ResetTrackMeters(bool clearOnly) {
  Switches& s = State();
  if (clearOnly) {
    s.metersDetached = false;
    return;
  }
  if (s.metersDetached) return;
  for (int t = 2; t < 16; ++t) Viz3od().Meters().Attach(MultitrackPlayerMap().Players[size_t(t)], 0);
  s.metersDetached = true;
}

void ApplyTrackOutputs(bool restore) {
  Switches& s = State();
  // Only restoring is held back by the switch; applying runs on every call and so picks up changed
  // outputs and pans.
  if (restore && !s.outputsApplied) return;
  const ProgramSettings& o = Settings();
  const int16_t devices[4] = {o.AudioDevice0ForDefault, o.AudioDeviceSec1ForNoUse, o.n2ndtrakAudio, o.n4thOut};
  const auto& tracks = MultitrackTrack();
  for (size_t t = 0; t < 16; ++t) {
    const int output = restore ? 0 : std::clamp<int>(tracks[t].TrackOutput, 0, 3);
    const int16_t player = MultitrackPlayerMap().Players[t];
    Viz3od().RoutePlayer(player, devices[output]);
    // Rout counts outputs from 1, so output 2 reads Rout[3]. Routing 1 or 2 fixes the balance at
    // -50 or 50; otherwise the pan decides, with 64 as the centre: 96 gives 32.
    const int routing = o.Rout[size_t(output) + 1];
    int16_t balance = routing == 1 ? -50 : routing == 2 ? 50 : int16_t(tracks[t].TrackPan - 64);
    SetAudioPlayerBalance(player, balance);
  }
  s.outputsApplied = !restore;
}

void SetMultitrackMasterVolume(int16_t scale) {
  // Stored before the loop, because the loop hands over each track's own volume without the scale.
  MultitrackScale() = scale;
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (int t = 0; t < std::min<int>(map.TrackCount, 16); ++t)
    SetAudioPlayerVolume(map.Players[size_t(t)], MultitrackTrack()[size_t(t)].TrackVolume, -1);
}

void CloseMultitrackPlayers() {
  for (int16_t p : MultitrackPlayerMap().Players) {
    Viz3od().Stop(p);
    Viz3od().ClosePlayer(p);
  }
}

// Only the memory is reset; bands, meters and routes on the players stay as they are.
void ResetMultitrackSwitches() { State() = Switches(); }
const ProgramStateReset kMultitrackSwitchesReset("MultitrackSwitches", ResetMultitrackSwitches);

}  // namespace tb
