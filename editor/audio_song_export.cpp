// The export of the current audio song as it sounds, through the two offline editors.
#include "editor/audio_song_export.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/helper_app_conversion.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "editor/export_track_chain.h"
#include "karaoke/chord_names.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/sync_edit_list.h"
#include "midi/play_stop.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/os/files.h"
#include "settings/program_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songdb/sync_session.h"
#include "songs/audio_song_load.h"
#include "songs/generic_loader.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using soundedit::kCancelled;
using soundedit::kDone;
using soundedit::SoundEditor;

constexpr int32_t kLastLyricMs = 3600000;

std::string TempWav() { return Paths().TempFolderPath + "/temp_exp.wav"; }
std::string TempMp3() { return Paths().TempFolderPath + "/temp_exp.mp3"; }

void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// An editor's last report, packed so that the dialog's thread reads it whole.
class EditorReports : public soundedit::SoundEditorEvents {
 public:
  void Begun(soundedit::Operation) override {}
  void Progress(soundedit::Operation op, int percent) override { Note(op, percent, false); }
  void Ended(soundedit::Operation op, int32_t) override { Note(op, 100, true); }
  // The report when it is new since the last call.
  bool Take(soundedit::Operation* op, int* percent, bool* ended) {
    const uint32_t now = last_.load();
    if (now == seen_) return false;
    seen_ = now;
    *op = soundedit::Operation((now >> 8) & 0xFF);
    *percent = int(now & 0xFF);
    *ended = (now >> 16) & 1;
    return true;
  }

 private:
  void Note(soundedit::Operation op, int percent, bool ended) {
    // The serial in the top byte makes a repeated report new.
    const uint32_t serial = ((last_.load() >> 24) + 1) & 0xFF;
    last_.store(serial << 24 | uint32_t(ended) << 16 | uint32_t(op) << 8 | uint32_t(std::clamp(percent, 0, 100)));
  }
  std::atomic<uint32_t> last_{0};
  uint32_t seen_ = 0;
};

// The two editors of one export, whose operations run on their workers while the dialog's
// messages go on; the Abort button's StopRequested cancels the running one.
class ExportEditors {
 public:
  explicit ExportEditors(const AudioExportHooks& hooks) : hooks_(hooks) {}
  SoundEditor main{Paths().TempFolderPath, &mainReports_};
  SoundEditor track{Paths().TempFolderPath, &trackReports_};

  int32_t Run(SoundEditor& e, const std::function<int32_t()>& op) {
    if (StopRequested.load()) return kCancelled;
    std::atomic<int32_t> result{soundedit::kBusy};
    if (!e.Post([&] { result.store(op()); })) return soundedit::kBusy;
    EditorReports& reports = &e == &main ? mainReports_ : trackReports_;
    for (;;) {
      const bool busy = e.Busy();
      if (StopRequested.load()) e.Cancel();
      Show(&e == &main, reports);
      if (!busy) break;
      if (hooks_.pump) hooks_.pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return result.load();
  }

 private:
  void Show(bool mainEditor, EditorReports& reports) {
    soundedit::Operation op;
    int percent;
    bool ended;
    if (reports.Take(&op, &percent, &ended) && hooks_.editorProgress)
      hooks_.editorProgress(mainEditor, op, percent, ended);
  }
  const AudioExportHooks& hooks_;
  EditorReports mainReports_, trackReports_;
};

bool Decodes(const std::string& path) {
  audioctl::MediaDecoder decoder;
  return FileExists(path) && decoder.Open(path, SoundEditor::kRate) && decoder.LengthMs() > 0;
}

int32_t LocatorMs(int n, double factor) {
  return int32_t(std::nearbyint(double(Locators().Current[size_t(n)].Position) / factor));
}

void CloseSongPlayers(bool multitrack) {
  audioctl::AudioControl& ctl = Viz3od();
  auto close = [&](int16_t p) {
    ctl.Stop(p);
    ctl.ClosePlayer(p);
  };
  if (!multitrack) {
    for (int16_t p : {int16_t(kSongPlayerA), int16_t(kSongPlayerB)}) close(p);
    return;
  }
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (int t = 0; t < std::min<int>(map.TrackCount, 16); ++t) close(map.Players[size_t(t)]);
}

// The settings an export changes on its way, as they were, whatever way it ends.
struct KeptSettings {
  ProgramSettings& o = Settings();
  const uint8_t autostart = o.Autostart;
  const bool preload = o.PreloadA;
  ~KeptSettings() {
    o.Autostart = autostart;
    o.PreloadA = preload;
  }
};

// The range of the sound that is saved: with the performer's yes, from the start marker to
// the end marker, on the sound as the tempo change made it.
bool AskTrimRange(double factor, int32_t* startMs, int32_t* endMs) {
  const LocatorState& loc = Locators();
  if (loc.StartLocator == 0 && loc.EndLocator == 0) return false;
  if (DialogBox().Query(Tx("export_trim_question", "Start and / or end markers were found. ") + "\r\n" +
                            Tx("export_trim_markers", " Export the trimmed audio to markers ") + "\r\n" +
                            Tx("export_trim_whole", " Choose NO to save the entire file"),
                        DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0) != 1)
    return false;
  if (loc.StartLocator != 0) *startMs = LocatorMs(loc.StartLocator, factor);
  if (loc.EndLocator != 0) *endMs = LocatorMs(loc.EndLocator, factor);
  return true;
}

void AskEvents(ExportChainContext& chain) {
  chain.exportEvents =
      DialogBox().Query(Tx("export_events_question",
                           "Events related to the audio file were detected. The events currently supported by "
                           "export are:") +
                            "\r\n3. Pitch change\r\n9. Volumes (main/sec)\r\n\r\n" +
                            Tx("export_events_confirm", "Do you want to export events to the file to be saved?"),
                        DialogBox().YesNo(), Tx("info_title", "Info"), 0) == 1;
  if (!chain.exportEvents) return;
  chain.keyChanges = BuildKeyChangeList();
  chain.volumes = BuildSongVolumeList();
}

// The source's syllables, then its chords (transposed with the sound), into the current
// song, the export: each at its time on the faster or slower sound, less the cut start.
void WriteLyricsAndChords(const std::string& lyricSource, double factor, int32_t shift, int keyShift,
                          const AudioExportHooks& hooks, bool archive) {
  SyncEditListModel& sync = SyncEditList();
  auto stage = [&](const char* status) {
    AudioState().MultitrackFile = archive;  // the lyrics of an archive come from its sync file
    if (hooks.stage) hooks.stage(60, status);
    sync.UnattendedSyncSave = true;
  };
  stage("Inserting Karaoke Text");
  sync.ChordMode = false;
  if (hooks.karaoke) ImportAudioSyncRange(lyricSource, factor, shift, 0, kLastLyricMs, false);
  stage("Inserting Chords Text");
  sync.ChordMode = true;
  if (hooks.chords) {
    ImportAudioSyncRange(lyricSource, factor, shift, 0, kLastLyricMs, true);
    if (keyShift != 0) {
      for (int32_t s = 1; s <= std::min(sync.NextIndex, kSyncEditSlots - 1); ++s) {
        std::string& chord = sync.Texts[size_t(s)];
        if (!chord.empty()) chord = TransposeChordName(chord, keyShift);
      }
    }
    EndSyncSession();
  }
  sync.ChordMode = false;
  sync.UnattendedSyncSave = false;
}

}  // namespace

AudioExportResult ExportAudioSong(const std::string& target, bool toMp3, const std::string& source,
                                  const AudioExportHooks& hooks) {
  AudioExportResult result;
  KeptSettings kept;
  struct StopFlag {  // Abort's flag ends with the export it ended
    ~StopFlag() { StopRequested = false; }
  } stopFlag;
  AudioSongState& a = AudioState();
  const bool archive = a.MultitrackFile;
  const bool multitrack = a.MultitrackLoaded;
  auto stage = [&](int percent, const std::string& status) {
    if (hooks.stage) hooks.stage(percent, status);
  };
  StopRequested = false;
  RemoveQuietly(TempWav());
  RemoveQuietly(TempMp3());
  try {
    const std::string sourcePath = source.empty() ? CurrentSongSlot().File : source;
    ExportEditors editors(hooks);
    ExportChainContext chain{editors.main, editors.track,
                             [&](SoundEditor& e, const std::function<int32_t()>& op) { return editors.Run(e, op); },
                             false, {}, {}, [&](const std::string& text) { stage(50, text); }};
    if (a.HasSongEvents && !multitrack) AskEvents(chain);
    const TrackRenderSettings mainTrack = ReadMainTrackSettings();
    Viz3od().Stop(a.CurrentMainPlayer);
    Viz3od().ClosePlayer(a.CurrentMainPlayer);
    // The source is read whole before anything is written, so it may be the target too.
    const std::string mainFile = multitrack ? MultitrackTrack()[0].TrackPath : sourcePath;
    const double factor = (double(mainTrack.TempoChange) + 100) / 100;
    int32_t startMs = 0, endMs = -1;
    bool trimmed = false;
    int32_t r = chain.run(editors.main, [&] { return editors.main.Load(mainFile); });
    if (r == kDone) {
      stage(50, "Applying settings..");
      r = RunMainTrackChain(chain, mainTrack);
    }
    if (r == kDone) trimmed = AskTrimRange(factor, &startMs, &endMs);
    if (r == kDone && multitrack) r = RunMultitrackChain(chain, mainTrack);
    if (r == kDone && HasExportedSecondTrack()) r = RunSecondTrackChain(chain, sourcePath);
    editors.track.CloseSound();
    if (r == kDone)
      r = chain.run(editors.main, [&] { return editors.main.SaveWav(SoundEditor::kRate, 2, startMs, endMs, TempWav()); });
    editors.main.CloseSound();
    if (r != kDone) {
      result.aborted = r == kCancelled;
      if (!result.aborted) DialogBox().Query("# ASE error :" + std::to_string(r), DialogBox().OKOnly(), "", 0);
      return result;
    }
    kept.o.PreloadA = false;
    const std::string made = toMp3 ? TempMp3() : TempWav();
    stage(20, toMp3 ? "Converting in Mp3" : "Converting..");
    if (toMp3 && !ConvertAudioWithHelperApp(TempWav(), TempMp3(),
                                            uint8_t(std::clamp<int>(AudioPanels().Mp3ExportQuality, 1, 9)), hooks.pump)) {
      result.aborted = StopRequested.load();  // Abort ends the converter too
      if (!result.aborted) throw std::runtime_error("The MP3 conversion failed");
      return result;
    }
    if (CurrentSongSettings().HasLocators && !trimmed) SaveLocatorsToAudioFile(made, float(factor));
    const std::string lyricSource = multitrack ? MultitrackTrack()[0].TrackPath : sourcePath;
    if (GetAudioLyricsKind(lyricSource) != 0) {
      // The temporary becomes the current song, a plain file that does not start.
      CurrentSongSlot().Id = 0;
      a.Preloaded = false;
      kept.o.Autostart = 0;
      LoadFileGeneric(made, 0, false);
      WriteLyricsAndChords(lyricSource, factor, startMs, int(std::lround(mainTrack.KeyShift)), hooks, archive);
    }
    CloseSongPlayers(multitrack);
    stage(80, "Finalize Exported Audio");
    // Only a whole export that decodes goes over the target.
    if (!Decodes(made) || !os::CopyFileAtomic(made, target))
      throw std::runtime_error("The file " + target + " cannot be written");
    RemoveQuietly(TempWav());
    RemoveQuietly(TempMp3());
    CurrentSongSlot().Id = 0;
    if (multitrack) {
      StopSong();
      a.MultitrackLoaded = a.MultitrackFile = false;
      CurrentSongSlot().Type.clear();
    }
    std::string loaded = target;
    LoadAudioSong(loaded);
    stage(100, "Working DONE!!");
    result.ok = true;
  } catch (const std::exception& e) {
    DialogBox().Query(std::string("#error :") + e.what(), DialogBox().OKOnly(), Tx("error_title", "Error!"), 0);
  }
  return result;
}

}  // namespace tb
