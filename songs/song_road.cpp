#include "songs/song_road.h"

#include <chrono>
#include <mutex>
#include <random>

#include "audio/audio_song_state.h"
#include "audio/booked_preload.h"
#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songs/document_state.h"
#include "songs/generic_loader.h"
#include "songs/song_labels.h"

namespace tb {
namespace {

constexpr const char* kStop = "STOP";

// The rows of one grid column as the fillers lay the list out.
int32_t RowsPerColumn() {
  return Settings().PosSlist == 1 ? Settings().RowsSlist : FilesGrid().Rows();
}

void BookGridEntry(int32_t row, int32_t col) {
  NextSongSlot() = SongEntryOf(SongLists().GridEntries.At(row, col));
  FilesGrid().SetCurrentCell(row, col);
}

// A type no engine takes leaves the booked kind as it was.
void KeepBookedKind() {
  if (const SongKind kind = MediaKindOfType(NextSongSlot().Type); kind != kNoSong) SongRoad().BookedKind = kind;
}

int32_t RandomIndex(int32_t count) {
  static std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (count < 1) return 0;
  return std::uniform_int_distribution<int32_t>(0, count - 1)(random);
}

// The booking that follows a load: the next of the list, unless the list or the options say
// stop.
void BookFollowingSong() {
  NextSongSlot().Title.clear();
  if (Ui().MediaExplorerShown || !Settings().AutoNext || LoadState().StopAfterSong) {
    NextSongSlot().Title = kStop;
  } else {
    PickNextFromGrid();
  }
}

// The end of every load: the played songs underlined while the list is locked on screen, the
// type labels, and the next title: the booked one, or "STOP" with the booked song's line
// cleared, so that nothing of an earlier booking stays on show.
void FinishLoad() {
  if (Ui().SongListLocked && Ui().FrameListVisible) {
    SongGridModel& grid = FilesGrid();
    grid.SetRedraw(false);
    MarkPlayedSongsInGrid();
    grid.SetRedraw(true);
  }
  SetSongTypeLabel(CurrentSongSlot().File);
  SongEntry& next = NextSongSlot();
  if (next.Title.empty()) next.Title = kStop;
  if (next.Title == kStop) return ClearNextSongLabels();
  emit midi::Events().CaptionChanged(midi::Caption::TitleNext, next.Title);
}

int CurrentSongKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

}  // namespace

SongRoadState& SongRoad() {
  static SongRoadState state;
  return state;
}
const ProgramStateReset kSongRoadReset("SongRoad", [] { SongRoad().reset(); });

SongEntry SongEntryOf(const FileEntry& e) {
  SongEntry s;
  s.Title = e.Title;
  s.File = e.FilePath;
  s.Type = e.FileType;
  s.Id = e.SongID;
  s.ListNumber = static_cast<ListSlot>(e.ListNumber);
  s.Extra = e.KeyNumber;
  s.SecondText = e.SecondText;
  return s;
}

SongEntry OutsideFileEntry(const std::string& path) {
  SongEntry s;
  s.Title = GetFileNameFromPath(path, false);
  const bool midi = path.size() >= 4 && AsciiUpper(path.substr(path.size() - 4)) == "MIDI";
  s.Type = midi ? "mid" : path.substr(path.size() < 3 ? 0 : path.size() - 3);
  s.File = path;
  return s;
}

bool LoadEntryByType(const SongEntry& entry) {
  const std::string type = AsciiUpper(entry.Type);
  const SongKind kind = MediaKindOfType(type);
  if (kind == kNoSong) return false;
  CurrentSongSlot() = entry;
  LoadSongOfKind(entry.File, type, kind);
  return true;
}

void PickNextFromGrid() {
  SongGridModel& grid = FilesGrid();
  SongRoadState& road = SongRoad();
  const ProgramSettings& o = Settings();
  const int32_t rows = RowsPerColumn();
  SongEntry& next = NextSongSlot();
  if (rows < 1) {
    next.Title = kStop;
    return;
  }
  if (o.NextRNDM) {
    const int32_t listed = CountListedFiles();
    int32_t i = RandomIndex(listed);
    while (listed >= 2 && i == road.LastRandomPick) i = RandomIndex(listed);
    road.LastRandomPick = i;
    BookGridEntry(i % rows, i / rows);
  } else if (const int32_t row = grid.Row(), col = grid.Col(); row < rows - 1) {
    BookGridEntry(row + 1, col);
  } else if (row == rows - 1 && col < grid.Cols() - 1) {
    BookGridEntry(0, col + 1);
  } else {
    next.Title = kStop;
    return;
  }
  if (const int32_t col = grid.Col(); col >= 3) grid.SetLeftCol(o.MainCols == 2 ? col : o.MainCols == 3 ? col - 1 : col - 2);
  grid.SetTopRow(grid.Row() >= 2 ? grid.Row() - 1 : 0);
  if (next.File.empty()) next.Title = kStop;
  LoadBookedSongInfo();
  KeepBookedKind();
}

void LoadFromList() {
  const SongEntry selected = SongEntryOf(CurrentGridEntry());
  // A cell no loader takes (an empty one among them) leaves the song and its booking alone.
  if (MediaKindOfType(AsciiUpper(selected.Type)) == kNoSong) return;
  // A song the performer loads himself is no advance: its stop and start show as they are.
  Ui().LogoHoldFlag = false;
  BookedSong().Starting = false;
  AudioState().Preloaded = false;
  Song().SongEndFlag = false;
  LoadEntryByType(selected);
  BookFollowingSong();
  if (!Ui().SongListLocked && CurrentSongKind() == kWebVideoSong) emit midi::Events().HideFrameListRequested();
  FinishLoad();
}

void LoadNextInList() {
  SongRoadState& road = SongRoad();
  if (road.NextSongBusy || Ui().SeekBusy) return;
  struct Busy {
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    bool& flag_;
  } busy(road.NextSongBusy);
  BookedSong().Starting = true;
  Song().SongEndFlag = false;
  // With a song on screen, the stop of the one and the start of the next leave the screen as
  // it is: no logo flashes between them and the song's picture stays.
  struct Advance {
    Advance() { Ui().LogoHoldFlag = !Ui().LogoVisible; }
    ~Advance() { Ui().LogoHoldFlag = false; }
  } advance;
  const SongEntry booked = NextSongSlot();
  LoadEntryByType(booked);
  BookFollowingSong();
  FinishLoad();
}

bool BookSong(bool mediaFile) {
  if (Ui().CrossfadeRunning) return false;
  SongEntry& next = NextSongSlot();
  next = mediaFile ? SongRoad().MediaFileToBook : SongEntryOf(CurrentGridEntry());
  LoadBookedSongInfo();
  KeepBookedKind();
  // A CD+G song whose archive lies beside it is booked as the archive.
  if (AsciiUpper(next.Type) == "CDG" && next.File.size() >= 3) {
    const std::string zip = next.File.substr(0, next.File.size() - 3) + "zip";
    if (FileExists(zip)) next.File = zip;
  }
  if (MediaKindOfType(AsciiUpper(next.Type)) == kAudioSong) PreloadBookedAudioSong(next.File);
  emit midi::Events().MoveChordBarRequested();
  SetSongTypeLabel("");
  return true;
}

}  // namespace tb
