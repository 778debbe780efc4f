// The time line's labels into the loaded song: the test play and the save of lyrics and chords.
#include "editor/timeline_save.h"

#include <algorithm>
#include <mutex>

#include "audio/audio_transport.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/midi_lyric_lines.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/note_release.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "audio/audio_song_state.h"
#include "core/numbered_kinds.h"
#include "settings/program_settings.h"
#include "songdb/medley_sync.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "songs/song_player.h"
#include "video/video_transport.h"

namespace tb {
namespace {

// The cap leaves room for a list filled from entry 1: its last index is then at most
// kSyncEditSlots - 1.
int32_t Count(const LyricTimeline& t) { return std::min<int32_t>(int32_t(t.Labels.size()), kSyncEditSlots - 1); }

// Label times include ScrollOffset, the song's do not: a label at 1500 with an offset of 200
// belongs to 1300 in the song.
int32_t SongTime(const LyricTimeline& t, int32_t i) { return t.Labels[size_t(i)].Time - t.ScrollOffset; }

// Works on its own copy, so the label keeps its "$" while the song receives the line break
// character its format uses.
std::string Replaced(std::string s, char with) {
  std::replace(s.begin(), s.end(), '$', with);
  return s;
}

// Has to run before entries are filled in, as it empties the list. The mode is set after the
// clearing, so it holds whatever the clearing leaves there.
void StartSyncList(bool chords) {
  ClearSyncEditList();
  SyncEditList().ChordMode = chords;
}

// Entry first + i for label i, a line break a carriage return; a time at or before the
// entry's before it moves just after it, so that the events keep the labels' order.
void FillSyncList(const LyricTimeline& t, int32_t first) {
  SyncEditListModel& list = SyncEditList();
  for (int32_t i = 0; i < Count(t); ++i) {
    const auto k = size_t(first + i);
    list.Texts[k] = Replaced(t.Labels[size_t(i)].Text, '\r');
    list.Times[k] = SongTime(t, i);
    // The comparison uses the entry before as already moved, so equal times fan out: 2500, 2500,
    // 2500 become 2500, 2501, 2502. When filling starts at 1, entry 0 takes part too, and with its
    // time at 0 a first label at 0 moves to 1.
    if (k > 0 && list.Times[k] <= list.Times[k - 1]) list.Times[k] = list.Times[k - 1] + 1;
  }
}

// Returns a copy, so the lock ends here and the functions called next can take it themselves.
SongKind Kind() {
  std::lock_guard lock(EngineMutex());
  return SongKind(Song().SongKind);
}

}  // namespace

void ApplyTimelineToAudioLyrics(const LyricTimeline& t) {
  const int32_t n = std::min(Count(t), kLyricLineCount - 1);
  // Leaving before the fills below keeps the loaded song's own lyrics when there is no label.
  if (n == 0) return;
  const int32_t offset = Settings().OFFSETKAR;
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  std::fill(k.Syllable.begin(), k.Syllable.end(), std::string());
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  for (int32_t i = 0; i < n; ++i) {
    k.Syllable[size_t(i)] = Replaced(t.Labels[size_t(i)].Text, '\n');
    k.SyllableMs[size_t(i)] = SongTime(t, i);
  }
  std::fill(k.LyricLine.begin(), k.LyricLine.end(), std::string());
  int32_t line = 0;
  for (int32_t i = 0; i <= n; ++i) {
    std::string s = k.Syllable[size_t(i)];
    std::replace(s.begin(), s.end(), '\r', '\n');
    // Past the last line the number stops rising and further text collects there, which keeps the
    // index in range.
    if (s.find('\n') != std::string::npos) line = std::min(line + 1, kLyricLineCount - 1);
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    k.LyricLine[size_t(line)] += s;
    // OFFSETKAR brings the display forward: with 100, a syllable at 2500 shows at 2400. SyllableMs
    // keeps the unshifted time.
    if (i < kMaxSyllables) k.SingStartTimes[size_t(i)] = k.SyllableMs[size_t(i)] - offset;
  }
  // The lines have been numbered anew, so the old current line no longer fits. The count includes
  // the breaks, which occupy syllable slots of their own.
  k.CurrentLine = 0;
  k.SyllableCount = n;
}

void ApplyTimelineToAudioChords(const LyricTimeline& t) {
  const int32_t n = std::min(Count(t), kMaxChords);
  if (n == 0) return;
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  std::fill(c.ChordName.begin(), c.ChordName.end(), std::string());
  std::fill(c.ChordTime.begin(), c.ChordTime.end(), 0);
  for (int32_t i = 0; i < n; ++i) {
    // Chords sit in slots 1 to n and slot 0 stays empty. Labels without text keep their slot here,
    // unlike in the MIDI chord list.
    c.ChordName[size_t(i + 1)] = t.Labels[size_t(i)].Text;
    c.ChordTime[size_t(i + 1)] = SongTime(t, i);
  }
  // An inserted chord shows at its test play too.
  c.ChordCount = n;
  // The entry after the last chord closes the list with the end time.
  c.ChordTime[size_t(n + 1)] = kChordEndTime;
}

void ApplyTimelineToMidiLyrics(const LyricTimeline& t) {
  const int32_t n = Count(t);
  if (n == 0) return;
  StartSyncList(false);
  FillSyncList(t, 1);
  WriteSyncToMidiEvents("", n, true);
  {
    // The old lines and both flags are reset before PrepareMidiLyrics builds the lines from the
    // events just written. The lock covers just this step and is released before that call.
    std::lock_guard lock(EngineMutex());
    std::fill(Lyrics().LyricLine.begin(), Lyrics().LyricLine.end(), std::string());
    SongTextData().OwnSyncLyrics = false;
    Lyrics().LyricsFromTextEvents = false;
  }
  PrepareMidiLyrics();
}

int32_t ApplyTimelineToMidiChords(const LyricTimeline& t) {
  if (Count(t) == 0) return 0;
  StartSyncList(true);
  SyncEditListModel& list = SyncEditList();
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  std::fill(c.ChordName.begin(), c.ChordName.end(), std::string());
  std::fill(c.ChordTime.begin(), c.ChordTime.end(), 0);
  // k counts the chords kept and i the labels read: "C", an empty label and "G7" fill slots 1 and
  // 2, and 2 is returned. The chord list and the sync list share k, so an entry has the same
  // number in both.
  int32_t k = 1;
  for (int32_t i = 0; i < Count(t) && k <= kMaxChords; ++i) {
    const std::string& name = t.Labels[size_t(i)].Text;
    if (name.empty()) continue;
    c.ChordName[size_t(k)] = name;
    c.ChordTime[size_t(k)] = list.Times[size_t(k)] = SongTime(t, i);
    list.Texts[size_t(k)] = "%" + name;
    ++k;
  }
  c.ChordCount = k - 1;
  // k stands one past the last chord here, so this is the closing entry, even when every label was
  // empty.
  c.ChordTime[size_t(k)] = kChordEndTime;
  return k - 1;
}

bool TestPlayTimeline(const LyricTimeline& t) {
  const SongKind kind = Kind();
  if (kind == kMidiSong) {
    // State and position are read before the labels replace the events, so the seek below can
    // return to the same place. A missing position counts as 0.
    const bool playing = PlaybackTimerRunning();
    const int32_t p = CurrentPlayer()->Position().value_or(0);
    if (t.SyncChordMode) ApplyTimelineToMidiChords(t);
    else ApplyTimelineToMidiLyrics(t);
    SeekSong(p, true, false);
    SongEditor().PausedByEditor = playing;
    if (playing) {
      // The timer stops first, so that it starts no further notes after the sounding ones are
      // released.
      StopPlaybackTimer();
      AllNotesOff();
    } else {
      StartPlaybackTimer();
    }
    return true;
  }
  if (kind != kAudioSong && kind != kVideoSong) return true;
  // The song plays on from where it stood, its lines taken from the timeline.
  SongPlayer& player = *CurrentPlayer();
  const int32_t p = player.Position().value_or(0);
  if (t.SyncChordMode) ApplyTimelineToAudioChords(t);
  else ApplyTimelineToAudioLyrics(t);
  player.SetPosition(p);
  return false;
}

bool SaveTimelineToMidiSong(const LyricTimeline& t) {
  const std::string path = CurrentSongSlot().File;
  if (t.SyncChordMode) {
    const int32_t n = ApplyTimelineToMidiChords(t);
    // The second write runs only if the first succeeded, and the result is true only if both did.
    return WriteSyncToMidiEvents(path, n, true) && WriteSyncToMidiEvents(path, -1, false);
  }
  ApplyTimelineToMidiLyrics(t);
  // ApplyTimelineToMidiLyrics has already passed the entries on with their count, so this call
  // gives 0.
  return WriteSyncToMidiEvents(path, 0, true);
}

bool SaveTimelineToAudioSong(const LyricTimeline& t) {
  const std::string path = CurrentSongSlot().File;
  SyncEditListModel& list = SyncEditList();
  bool chords;
  {
    // The lock ends with this block, so it is not held while the question below waits for an
    // answer.
    std::lock_guard lock(EngineMutex());
    chords = Chords().HasChords;
  }
  // Chords kept in a Lyrics3 tag follow another vendor's block format: saved lyrics would
  // leave them behind, so they become the program's own chord block first.
  if (!t.SyncChordMode && chords && GetAudioLyricsKind(path) == 2) {
    // Any answer but 1 leaves here, before a player is closed or the file is touched.
    if (DialogBox().Query(Tx("convert_foreign_chords",
                             "The chords of this song are stored in another program's format and will be converted "
                             "into this program's format. Continue?"),
                          DialogBox().YesNo(), Tx("warning_title", "Warning!"), 0) != 1)
      return false;
    // The import has to run in chord mode. StartSyncList afterwards empties the list and sets the
    // mode for the labels themselves.
    list.ChordMode = true;
    for (int16_t player : {kSongPlayerA, kSongPlayerB}) Viz3od().ClosePlayer(player);
    list.UnattendedSyncSave = true;
    ImportAudioSyncRange(path, 1.0, 0, 0, kTimelineEndTime, false);
  }
  StartSyncList(t.SyncChordMode);
  FillSyncList(t, 0);
  // Both players are closed before the song file is written.
  for (int16_t player : {kSongPlayerA, kSongPlayerB}) Viz3od().ClosePlayer(player);
  SaveSyncToSongFile(path, Count(t));
  list.ChordMode = false;
  list.UnattendedSyncSave = false;
  return true;
}

}  // namespace tb
