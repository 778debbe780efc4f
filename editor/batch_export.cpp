/*
 * Walks the booking list in slot order and writes each playable song into one folder. Each entry
 * passes through the shared player: it becomes the current song, is loaded, and is then saved as
 * MIDI or rendered to WAV from that loaded state, so songs go strictly one after another.
 * StopRequested is the shared stop signal, raised while the hooks pump messages or by an aborted
 * render.
 */
#include "editor/batch_export.h"

#include <filesystem>
#include <set>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "editor/midi_render.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/booking_list.h"

namespace tb {
namespace {

bool IsMidiType(const std::string& type) { return type == "MID" || type == "KAR" || type == "MGV"; }

// Upper-cases the type in the booking list itself, so later readers see "MID" for "mid". Only the
// first three letters are compared.
bool Playable(FileEntry& e) {
  e.FileType = AsciiUpper(e.FileType);
  std::error_code ec;
  return !e.FilePath.empty() && IsMidiType(e.FileType.substr(0, 3)) && std::filesystem::is_regular_file(e.FilePath, ec);
}

// stem + extension, or stem (2) + extension ... when the run already wrote that name.
std::string DistinctName(std::set<std::string>& taken, const std::string& stem, const std::string& extension) {
  std::string name = stem + extension;
  // Names are compared without case: after "a.mid", a song "A.mid" becomes "A (2).mid".
  for (int n = 2; !taken.insert(AsciiUpper(name)).second; ++n) name = stem + " (" + std::to_string(n) + ")" + extension;
  return name;
}

}  // namespace

int CountBookedMidiFiles() {
  int count = 0;
  for (FileEntry& e : Booking().F10List) count += Playable(e) ? 1 : 0;
  return count;
}

BatchExportResult ExportAllF10(const std::string& folder, bool asWave, const BatchExportHooks& hooks) {
  BatchExportResult result;
  ProgramSettings& o = Settings();
  const uint8_t autostart = o.Autostart;
  o.Autostart = 0;
  // A stop left from an earlier run would end the loop at its first check.
  StopRequested = false;
  std::set<std::string> taken;
  for (FileEntry& e : Booking().F10List) {
    if (StopRequested.load()) break;
    if (!Playable(e)) continue;
    if (hooks.pump) hooks.pump();
    // The pump may just have raised the flag; checking here keeps the next song from being loaded.
    if (StopRequested.load()) break;
    SongEntry& current = CurrentSongSlot();
    current.Title = e.Title;
    current.File = e.FilePath;
    current.Type = e.FileType;
    current.Id = e.SongID;
    ResetPlayer();
    // A song outside the database keeps the player's settings.
    LoadSong(e.FilePath, e.SongID < 1, false);
    // Asked after the load, since the options depend on the loaded song.
    const MidiSaveOptions options = hooks.songLoaded ? hooks.songLoaded() : MidiSaveOptions{};
    const std::string whole = GetFileNameFromPath(e.FilePath, true);
    // Without a dot, npos makes the whole name the stem.
    const size_t dot = whole.find_last_of('.');
    if (!asWave) {
      const std::string target =
          folder + "/" + DistinctName(taken, whole.substr(0, dot), dot == std::string::npos ? "" : whole.substr(dot));
      // A song that fails to save is left out of the list and the batch goes on.
      if (SaveSongFile(target, options).ok) result.Written.push_back(target);
      continue;
    }
    MidiSaveOptions one = options;
    one.Split = false;
    MidiRenderHooks render;
    render.pump = hooks.pump;
    render.batch = true;
    render.progress = [&hooks](int percent, const std::string&) {
      if (hooks.caption) hooks.caption("Save song - WAV( " + std::to_string(percent) + "% )");
    };
    const std::string target = folder + "/" + DistinctName(taken, whole.substr(0, dot), ".wav");
    const MidiRenderResult r = RenderMidiToAudio(target, one, false, render);
    result.Written.insert(result.Written.end(), r.Written.begin(), r.Written.end());
    // Passes the abort on to the loop's check and to the cancelled result; files the render had
    // written stay listed.
    if (r.aborted) StopRequested = true;
  }
  result.cancelled = StopRequested.load();
  o.Autostart = autostart;
  return result;
}

}  // namespace tb
