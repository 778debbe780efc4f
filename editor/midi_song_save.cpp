/*
 * Turns the save dialog's options into MIDI files: the whole song in one, one per channel with
 * notes plus the click track, or six style parts cut out by bars. The first two pass through
 * ExportOptionsOf, while the style parts fill a smaller set of options. Paths that were written
 * collect in a MidiSaveResult, from which WrittenFilesText makes the message. SetFixedSaveVolumes
 * fills the shared export volume table separately from the saves. The live song is read here under
 * EngineMutex or through a copy.
 */
#include "editor/midi_song_save.h"

#include <cmath>
#include <mutex>

#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/text_conversions.h"
#include "midi/dry_run.h"
#include "midi/play_stop.h"
#include "midi/smf_export.h"
#include "midi/song_model.h"
#include "midi/style_drum_writer.h"
#include "sound/sound_tables.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr const char* kClickTrackName = "00 Click - Metronome";

// Events count from 1. The status alone decides, so a note-on of velocity 0 counts too; channel 10
// is matched by 0x99.
bool HasNoteOn(const SongCopy& song, int channel) {
  for (int32_t i = 1; i <= song.EventCount; ++i) {
    if (song.Events[static_cast<size_t>(i)].EventStatus == 0x90 + channel - 1) return true;
  }
  return false;
}

// Locks EngineMutex itself, so a caller must not hold it already. Channel 3 is matched by 0xB2
// with controller 7.
bool HasVolumeEvents(int channel) {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  for (int32_t i = 1; i <= m.EventCount; ++i) {
    const SongEvent& e = m.SongEventList[static_cast<size_t>(i)];
    if (e.EventStatus == 0xB0 + channel - 1 && e.EventData1 == 7) return true;
  }
  return false;
}

void ShowWriteError(const std::string& error) {
  DialogBox().Query(Tx("save_error", "Error saving file. ") + "\r\n" + error, DialogBox().OKOnly(),
                    Tx("error_title", "Error!"), 0);
}

}  // namespace

MidiExportOptions ExportOptionsOf(const MidiSaveOptions& o) {
  MidiExportOptions e;
  e.channelMap = o.OutChannel;
  e.channelSelection = o.Selection;
  e.chordEvents = o.Chords;
  e.lyricEvents = o.Karaoke;
  e.fromFirstNote = o.FromFirstNote;
  e.secondsAtEnd = o.SecondsAtEnd;
  std::lock_guard lock(EngineMutex());
  e.tempoRatio = Song().TempoRatio;
  e.transpose = Song().Transpose;
  return e;
}

void SetFixedSaveVolumes(const std::array<std::string, 17>& fixedVolumeBoxes) {
  ExportVolumeTable& v = ExportVolumes();
  // A base of 0 can't be divided by below, so 75 takes its place.
  const int base = Settings().BaseMidiVol > 0 ? Settings().BaseMidiVol : 75;
  for (int ch = 1; ch <= 16; ++ch) {
    const std::string& box = fixedVolumeBoxes[static_cast<size_t>(ch)];
    v.ExportVolumeFixed[ch] = true;
    try {
      size_t used = 0;
      // Text that doesn't start with a number, an empty box included, throws and falls through to
      // the mixer's volume. A typed 200 is held to 127.
      const double typed = std::stod(box, &used);
      v.ExportVolume[ch] = static_cast<uint8_t>(std::clamp(std::nearbyint(typed), 0.0, 127.0));
      continue;
    } catch (const std::exception&) {
      // "-": the mixer's volume
    }
    int fader = 0;
    {
      // The lock ends with this block, before HasVolumeEvents takes the same mutex.
      std::lock_guard lock(EngineMutex());
      fader = Channels().ChannelState[ch].ChannelVolumePercent;
    }
    // At a base of 75 a fader of 75 gives 127, one of 30 gives 50.8 and so 51, and one of 150
    // gives 254, held to 127.
    v.ExportVolume[ch] = static_cast<uint8_t>(std::clamp(std::nearbyint(fader * 127.0 / base), 0.0, 127.0));
    if (HasVolumeEvents(ch)) {
      v.ExportVolumeFixed[ch] = false;
      v.ExportVolume[ch] = 100;
    }
  }
}

std::array<std::string, 17> PrepareTrackNames() {
  std::array<std::string, 17> names;
  names[0] = kClickTrackName;
  // The voices the song's own events leave on the channels, from a run-through of a copy.
  const DryRunResult run = DryRunSong(TakeSongCopy(false), 0);
  for (int ch = 1; ch <= 16; ++ch) {
    const int program = run.Channels[ch].ChannelProgram;
    std::string voice = ProgramName(program, ch == 10);
    // A program without a usable name is called after program 0, on channel 10 from the drum
    // names.
    if (voice.empty() || voice == "-") voice = ProgramName(0, ch == 10);
    voice = SanitizeFileName(voice.substr(0, 24));
    const std::string number = (ch < 10 ? "0" : "") + std::to_string(ch);
    // The space is added after trimming, so the stem ends in one: "01 NYLON GUITAR ".
    names[static_cast<size_t>(ch)] = std::string(TrimSpaces(number + " " + voice)) + " ";
  }
  return names;
}

MidiSaveResult SaveSongFile(const std::string& target, const MidiSaveOptions& options) {
  MidiSaveResult r;
  r.ok = SaveMidiFile(target, ExportOptionsOf(options));
  if (r.ok) r.Written.push_back(target);
  return r;
}

MidiSaveResult SaveSplitSong(const std::string& folder, const MidiSaveOptions& options) {
  MidiSaveResult r;
  const std::array<std::string, 17> names = PrepareTrackNames();
  StopSong();
  MidiExportOptions e = ExportOptionsOf(options);
  // One copy with its lyrics rebuilt for every file.
  const SongCopy song = TakeSongCopy(true);
  for (int i = 0; i <= 16; ++i) {
    // The click track at index 0 has no notes in the song, so its selection alone decides.
    if (!options.Selection[static_cast<size_t>(i)] || (i > 0 && !HasNoteOn(song, i))) continue;
    // Clearing the whole selection first leaves just this track in the file.
    e.channelSelection.fill(false);
    e.channelSelection[static_cast<size_t>(i)] = true;
    const std::string path = folder + "/" + names[static_cast<size_t>(i)] + ".mid";
    std::string error;
    if (!WriteSongCopyFile(song, path, e, error)) {
      ShowWriteError(error);
      r.ok = false;
      // The files written before the failure stay on disk and in the list.
      return r;
    }
    r.Written.push_back(path);
  }
  return r;
}

MidiSaveResult SaveStyleParts(const std::string& target, const MidiSaveOptions& options, const StylePartBars& bars) {
  static constexpr const char* kSuffixes[] = {"_V1.mid", "_V2.mid", "_IN.mid", "_EN.mid", "_FL.mid", "_PC.mid"};
  MidiSaveResult r;
  // Cuts four characters whatever they are: "song.mid" gives "song_V1.mid".
  const std::string stem = target.size() > 4 ? target.substr(0, target.size() - 4) : target;
  StyleSectionOptions s;
  s.channelMap = options.OutChannel;
  s.fixedTempo = true;  // the developer mode the parts are written in
  const auto length = static_cast<int32_t>(std::nearbyint(bars.Text1[0]));
  for (int k = 0; k < 6; ++k) {
    s.firstBar = static_cast<int32_t>(std::nearbyint(bars.Text1[static_cast<size_t>(k) + 1]));
    // By the default boxes the first part runs from bar 2 to 4 and the second from 11 to 13.
    s.endBar = s.firstBar + length;
    const std::string path = stem + kSuffixes[k];
    if (!SaveMidiFileWithOptions(path, s)) {
      r.ok = false;
      return r;
    }
    r.Written.push_back(path);
  }
  return r;
}

std::string WrittenFilesText(const MidiSaveResult& result) {
  if (result.Written.empty()) return Tx("nothing_saved", "No file was written.");
  std::string text = Tx("file_saved", "File saved successfully.");
  for (const std::string& path : result.Written) text += "\r\n" + path;
  return text;
}

}  // namespace tb
