/*
 * Moves lyrics, chords and markers between the loaded song's event list, the sync edit list and a
 * MIDI file. The getters flatten a song to text and empty the edit list on the way; the removers
 * compact the event list through one shared filter. WriteSyncToMidiEvents takes the old entries
 * out, appends those of the edit list, sorts, and then either stops or goes on to
 * SaveSongTextEvents, which merges the text events into the song's own file. Events occupy slots
 * from 1 up, and blocks that change the list hold EngineMutex.
 */
#include "karaoke/midi_sync_events.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "karaoke/chord_midi_save.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/lyric_event_rebuild.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/midifile/midi_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Comes back through the same string as real lyrics or the copied count, so a caller has to
// compare with it before using the result.
constexpr const char* kNotSynchronisable = "n-1";
// Meta event types of the standard MIDI file format, kept in EventData1 beside the status 0xFF.
constexpr uint8_t kText = 0x01;
constexpr uint8_t kLyric = 0x05;
constexpr uint8_t kMarker = 0x06;
constexpr size_t kChordNameShown = 16;

// Empty text starts with nothing, so an empty lyric event counts as a syllable and not as a chord.
bool StartsWith(const std::string& text, char c) { return !text.empty() && text.front() == c; }

// The booking is dropped with the line, so that NEXT does not load a song the line hides.
void ShowNoNextSong() { emit karaoke::Events().NoNextSongRequested(); }

void EmptySyncEditEntries() { SyncEditList().EmptyEntries(); }

// The own sync format is turned into lyric events before any lyric or chord is removed, so
// that nothing rebuilds the old lines over the new entries.
void LeaveOwnSyncFormat() {
  bool own;
  {
    std::lock_guard lock(EngineMutex());
    own = Lyrics().ControllerSync;
  }
  // The lock is already released here, and RebuildLyricEvents runs outside it.
  if (!own) return;
  RebuildLyricEvents();
  std::lock_guard lock(EngineMutex());
  Lyrics().ControllerSync = false;
}

// Slots 1 to the count plus the appended ones, compacted to those removed() does not pick.
template <typename Removed>
void KeepEvents(Removed removed) {
  // One hold of the lock covers the whole pass, so nobody else holding it meets a half-compacted
  // list.
  std::lock_guard lock(EngineMutex());
  SongModel& song = Song();
  const int32_t last = std::min(song.EventCount + song.AppendedEventCount, kEventSlots - 1);
  int32_t kept = 0;
  for (int32_t p = 1; p <= last; ++p) {
    SongEvent& e = song.SongEventList[size_t(p)];
    if (removed(e)) continue;
    ++kept;
    // With events 2 and 4 of five removed, 3 moves to slot 2 and 5 to slot 3, and the count
    // becomes 3. The test avoids moving a string onto itself, which could lose its text.
    if (kept != p) song.SongEventList[size_t(kept)] = std::move(e);
  }
  song.EventCount = kept;
  // The appended events are now part of the count; a value left here would make the next pass read
  // stale slots behind it.
  song.AppendedEventCount = 0;
}

}  // namespace

bool SaveSongTextEvents(const std::string& path, bool markers) {
  bool chordsFromList;
  {
    std::lock_guard lock(EngineMutex());
    chordsFromList = Chords().ChordCount > 5;
  }
  if (chordsFromList) RebuildChordAndTextEvents();
  std::vector<TimedMetaEvent> events;
  bool texts;
  std::string source;
  {
    std::lock_guard lock(EngineMutex());
    const SongModel& song = Song();
    // Read after the rebuild above, and used both for collecting events and for choosing which
    // file events to replace.
    texts = Lyrics().LyricsFromTextEvents || Chords().ChordsFromTextEvents;
    const int32_t last = std::min(song.EventCount + song.AppendedEventCount, kEventSlots - 1);
    for (int32_t p = 1; p <= last; ++p) {
      const SongEvent& e = song.SongEventList[size_t(p)];
      const bool lyric = IsMeta(e, kLyric), text = texts && IsMeta(e, kText), marker = markers && IsMeta(e, kMarker);
      // Empty lyric events are not collected, though the file's lyric events are all replaced, so
      // they vanish on saving. Empty text and marker events are kept.
      if ((lyric || text || marker) && !(lyric && e.sTesto.empty()))
        events.push_back({e.EventTime, e.EventData1, e.sTesto});
    }
    source = LoadState().CurrentSongPath;
    // Event times in milliseconds are no ticks of the file: such a song is not rewritten.
    if (song.msTimeBase) return false;
  }
  // Has to pick the same event types as the loop above: a type only collected would appear twice
  // in the file, a type only replaced would be lost.
  auto replaced = [texts, markers](const MidiFileControl& f) {
    return f.MsgStatus == 0xFF &&
           (f.MsgData1 == kLyric || (texts && f.MsgData1 == kText) || (markers && f.MsgData1 == kMarker));
  };
  return SaveMetaEventsIntoMidiFile(source, path, replaced, std::move(events));
}

std::string GetSongLyricsText(bool copy, bool quiet, bool keepNextTitle) {
  // Emptied before the song kind is looked at, so a "n-1" result leaves an empty list too.
  EmptySyncEditEntries();
  SyncEditListModel& list = SyncEditList();
  int32_t a = 0;
  if (!keepNextTitle) ShowNoNextSong();
  auto take = [&](std::string& result, const std::string& text, int32_t time) {
    result += text;
    // Copying stops one slot short of the list's end, while the returned text goes on growing.
    if (copy && a < kSyncEditSlots - 1) {
      list.Texts[size_t(a)] = text;
      list.Times[size_t(a)] = time;
      ++a;
    }
  };
  SongKind kind;
  bool own;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
    own = Lyrics().ControllerSync;
  }
  std::string result;
  bool synchronisable = true;
  if (kind == kMidiSong) {
    if (own) RebuildLyricEvents();
    std::lock_guard lock(EngineMutex());
    const SongModel& song = Song();
    // Lines rebuilt from the own format are lyric events, so the text events are then ignored even
    // if the flag is set.
    const bool fromTexts = !own && Lyrics().LyricsFromTextEvents;
    const int32_t last = std::min(song.EventCount + song.AppendedEventCount, kEventSlots - 1);
    for (int32_t p = 1; p <= last; ++p) {
      const SongEvent& e = song.SongEventList[size_t(p)];
      // An empty event passes both tests: it adds nothing to the text but takes a slot when
      // copying.
      const bool taken = fromTexts ? IsMeta(e, kText) && !StartsWith(e.sTesto, '@')
                                   : IsMeta(e, kLyric) && !StartsWith(e.sTesto, '%');
      if (taken) take(result, e.sTesto, e.EventTime);
    }
  } else if (kind == kAudioSong || kind == kVideoSong) {
    // Only a path ending in WAV, in either case, with wavkf off is refused.
    synchronisable = !(UpperLastThree(AudioState().AudioFilePath) == "WAV" && !Settings().wavkf);
    if (synchronisable) {
      std::lock_guard lock(EngineMutex());
      const KaraokeLyrics& k = Lyrics();
      const int32_t count = std::min<int32_t>(k.SyllableCount, int32_t(k.Syllable.size()));
      for (int32_t i = 0; i < count; ++i) take(result, k.Syllable[size_t(i)], k.SyllableMs[size_t(i)]);
    }
  } else {
    synchronisable = false;
  }
  if (!synchronisable) {
    if (!quiet) {
      const InterfaceTextTable& t = InterfaceTexts();
      DialogBox().QueryEx(nullptr,
                          t.GetOr("synchronization_not_supported_for_this_type",
                                  "Synchronization not supported for this type of file."),
                          t.GetOr("warning_title", "Warning!"), DialogBox().OKOnly(), 0, false);
    }
    return kNotSynchronisable;
  }
  return copy ? std::to_string(a) : result;
}

std::string GetChordListText() {
  ShowNoNextSong();
  std::string text;
  SongKind kind;
  {
    std::lock_guard lock(EngineMutex());
    kind = Song().SongKind;
    const ChordList& c = Chords();
    // Reads slot 0 to one past the count, held inside the array: with 3 chords, slots 0 to 4.
    const int32_t last = std::min<int32_t>(c.ChordCount + 1, int32_t(c.ChordName.size()) - 1);
    if (c.ChordCount > 0) {
      for (int32_t p = 0; p <= last; ++p) {
        const std::string& name = c.ChordName[size_t(p)];
        // Blank names give no line; others are cut untrimmed, so a 17-character name loses its
        // last one.
        if (!TrimSpaces(name).empty()) text += name.substr(0, kChordNameShown) + "\n";
      }
    }
  }
  EmptySyncEditEntries();
  return kind == kMidiSong || kind == kAudioSong || kind == kVideoSong ? text : kNotSynchronisable;
}

// Chords, the lyric events starting with '%', stay. The own sync format is not converted here;
// WriteSyncToMidiEvents does that just before.
void RemoveLyricEventsFromMidi() {
  const bool texts = Lyrics().LyricsFromTextEvents;
  KeepEvents([texts](const SongEvent& e) {
    return (IsMeta(e, kLyric) && !StartsWith(e.sTesto, '%')) || (texts && IsMeta(e, kText));
  });
}

void RemoveChordEventsFromMidi() {
  LeaveOwnSyncFormat();
  const bool texts = Chords().ChordsFromTextEvents;
  KeepEvents([texts](const SongEvent& e) {
    return (IsMeta(e, kLyric) && StartsWith(e.sTesto, '%')) || (texts && IsMeta(e, kText) && !StartsWith(e.sTesto, '%'));
  });
}

int32_t RemoveMarkerEventsFromMidi() {
  KeepEvents([](const SongEvent& e) { return IsMeta(e, kMarker); });
  std::lock_guard lock(EngineMutex());
  return Song().EventCount;
}

bool WriteSyncToMidiEvents(const std::string& path, int32_t entryCount, bool /*editor*/) {
  SyncEditListModel& list = SyncEditList();
  if (list.ChordMode) {
    RemoveChordEventsFromMidi();
  } else {
    LeaveOwnSyncFormat();
    RemoveLyricEventsFromMidi();
  }
  // The index is inclusive, so a count of 4 places five entries, 0 to 4.
  if (entryCount > 0) list.NextIndex = entryCount;
  {
    std::lock_guard lock(EngineMutex());
    SongModel& song = Song();
    const int32_t c = song.EventCount;
    // Entries that would pass the last slot of the list are not placed.
    const int32_t n = std::clamp(list.NextIndex, -1, std::min(kSyncEditSlots - 1, kEventSlots - 2 - c));
    // An n of -1, from an empty run or a full event list, places nothing and leaves the count at
    // c.
    for (int32_t k = 0; k <= n; ++k) {
      SongEvent& e = song.SongEventList[size_t(c + 1 + k)];
      // The slot may still hold remains of an event that the filter moved or dropped.
      e = SongEvent{};
      e.EventStatus = 0xFF;
      e.EventData1 = kLyric;
      e.sTesto = list.Texts[size_t(k)];
      e.EventTime = list.Times[size_t(k)];
    }
    song.EventCount = c + n + 1;
    SortKaraokeEventsByTime(1, song.EventCount);
  }
  if (entryCount > 0) return true;
  // Markers are not taken from the list here, so those in the file stay as they are.
  return SaveSongTextEvents(path, false);
}

}  // namespace tb
