#include "songdb/medley_sync.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "core/file_helpers.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/lyric_event_rebuild.h"
#include "karaoke/lyric_kind.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/sync_session.h"

namespace tb {
namespace {

constexpr size_t kChordNameLength = 16;
constexpr int32_t kLastEntry = kSyncEditSlots - 1;
constexpr std::string_view kPartEnd = "-->";
constexpr uint8_t kText = 0x01;
constexpr uint8_t kLyric = 0x05;

int32_t CollectMidiLyricEntries(const std::string& path) {
  SyncEditList().EmptyEntries();
  Song().AppendedEventCount = 0;
  LoadSong(path, true, true);
  StopSong();
  if (Lyrics().ControllerSync && SongTextData().OwnSyncLyrics) RebuildLyricEvents();
  // A load of the events alone does not prepare the lyrics: where they are is read from the file.
  const bool textEvents = GetMidiLyricsKind(path) == 2;
  SyncEditListModel& list = SyncEditList();
  std::lock_guard lock(EngineMutex());
  const SongModel& song = Song();
  const bool fromTexts = textEvents && !SongTextData().OwnSyncLyrics;
  const int32_t last = std::min(song.EventCount + song.AppendedEventCount, kEventSlots - 1);
  // Slot 0 is the start entry, stored at time 0: the first lyric keeps its own time.
  int32_t i = 1;
  for (int32_t p = 1; p <= last && i < kLastEntry; ++p) {
    const SongEvent& e = song.SongEventList[size_t(p)];
    const bool source = fromTexts ? IsMeta(e, kText) && !e.sTesto.starts_with('@') : IsMeta(e, kLyric) && !e.sTesto.starts_with('%');
    if (!source) continue;
    std::string text = e.sTesto;
    list.Times[size_t(i)] = e.EventTime;
    // A line's CR after its first character becomes an entry of its own at the same time.
    if (!fromTexts && text.find('\r', 1) != std::string::npos) {
      std::erase(text, '\r');
      list.Texts[size_t(i)] = text;
      ++i;
      list.Texts[size_t(i)].assign(1, '\r');
      list.Times[size_t(i)] = e.EventTime;
    } else {
      list.Texts[size_t(i)] = text;
    }
    ++i;
  }
  return i - 1;
}

int32_t CollectMidiChordEntries(const std::string& path) {
  // Playback stops at the song's end rather than loading a next one.
  ClearBookedSong();
  LoadSong(path, true, true);
  StopSong();
  SyncEditList().EmptyEntries();
  SyncEditListModel& list = SyncEditList();
  const ChordList& chords = Chords();
  const int32_t count = std::min(chords.ChordCount, kMaxChords);
  for (int32_t k = 0; k < count; ++k) {
    const std::string& name = chords.ChordName[size_t(k + 1)];
    if (name.empty()) continue;
    std::string entry = name.substr(0, kChordNameLength);
    entry.push_back('\n');
    // Chord k in slot k + 1, after the start entry: the first chord keeps its time.
    list.Texts[size_t(k + 1)] = std::move(entry);
    list.Times[size_t(k + 1)] = chords.ChordTime[size_t(k + 1)];
  }
  return count;
}

int32_t Scaled(int32_t time, double factor, int32_t offset) {
  return std::max(0, static_cast<int32_t>(std::floor(time / factor)) - offset);
}

}  // namespace

void ImportLyricsFromMidiFile(const std::string& path) {
  // The file's events are read at their times in milliseconds.
  const bool ticks = Settings().mticks;
  const SongKind kind = Song().SongKind;
  Settings().mticks = false;
  SyncEditListModel& list = SyncEditList();
  list.NextIndex = list.ChordMode ? CollectMidiChordEntries(path) : CollectMidiLyricEntries(path);
  Song().SongKind = kind;
  Settings().mticks = ticks;
  EndSyncSession();
}

void ImportAudioSyncRange(const std::string& path, double factor, int32_t offset, int32_t from, int32_t to,
                          bool keepEntries) {
  const SongKind kind = Song().SongKind;
  LoadAudioLyricsChords(path, true);
  SyncEditListModel& list = SyncEditList();
  if (factor <= 0) factor = 1.0;
  if (!list.ChordMode) {
    std::lock_guard lock(EngineMutex());
    KaraokeLyrics& k = Lyrics();
    list.NextIndex = k.SyllableCount;
    const size_t last = std::min<size_t>(kSyncEditSlots, k.Syllable.size());
    for (size_t s = 0; s < last; ++s) {
      const int32_t t = k.SyllableMs[s];
      if (t < from || t > to) continue;
      list.Texts[s] = k.Syllable[s];
      list.Times[s] = Scaled(t, factor, offset);
      if (offset != 0 && list.UnattendedSyncSave) k.SyllableMs[s] = list.Times[s];
    }
  } else {
    // A song without chords leaves a count from the song read before it.
    const ChordList& chords = Chords();
    const int32_t read = chords.HasChords ? chords.ChordCount : 0;
    list.NextIndex = read;
    const int32_t count = std::min(read, kLastEntry);
    for (int32_t s = 0; s < count; ++s) {
      const int32_t t = chords.ChordTime[size_t(s + 1)];
      if (t < from || t > to) continue;
      list.Texts[size_t(s + 1)] = chords.ChordName[size_t(s + 1)];
      list.Times[size_t(s + 1)] = Scaled(t, factor, offset);
    }
  }
  Song().SongKind = kind;
  if (!keepEntries) EndSyncSession();
}

void BuildMedleySync(const std::vector<MedleyPart>& parts) {
  std::vector<std::pair<std::string, int32_t>> merged;
  // A project's parts may be as long as their numbers go: their sum is taken whole and a time
  // past what an entry holds is held at its end.
  int64_t timeBase = 0;
  SyncEditListModel& list = SyncEditList();
  for (const MedleyPart& part : parts) {
    SyncEditList().EmptyEntries();
    ImportAudioSyncRange(part.path, 1.0, part.start, part.start, part.end, true);
    // Appended after the entries so far: the joint's last entry is never written over.
    size_t lastTimed = 0;
    bool timed = false;
    for (int32_t s = 0; s < kSyncEditSlots && merged.size() < size_t(kLastEntry); ++s) {
      const std::string& text = list.Texts[size_t(s)];
      if (text.empty()) continue;
      if (list.Times[size_t(s)] > 0) {
        lastTimed = merged.size();
        timed = true;
      }
      merged.emplace_back(text, static_cast<int32_t>(std::clamp<int64_t>(list.Times[size_t(s)] + timeBase, INT32_MIN,
                                                                          INT32_MAX)));
    }
    if (timed) merged[lastTimed].first.append(kPartEnd);
    timeBase += int64_t{part.end} - part.start;
  }
  // Slot 0 stays the start entry, stored at time 0: the first syllable keeps its own time.
  SyncEditList().EmptyEntries();
  for (size_t i = 0; i < merged.size() && i < size_t(kLastEntry); ++i) {
    list.Texts[i + 1] = merged[i].first;
    list.Times[i + 1] = merged[i].second;
  }
  list.NextIndex = std::min(static_cast<int32_t>(merged.size()), kLastEntry);
  EndSyncSession();
}

void BuildMedleyMarkers(const std::vector<MedleyPart>& tracks) {
  constexpr size_t kLocators = 10, kNameLength = 16;
  ClearLocators();
  // A locator at 0 counts as unset.
  int32_t position = 1;
  for (size_t t = 0; t < tracks.size(); ++t) {
    const MedleyPart& part = tracks[t];
    if (part.end <= 0) continue;
    if (part.start > 0 && t < kLocators) {
      SongLocator& l = Locators().Current[t + 1];
      l.Position = position;
      l.Name = GetFileNameFromPath(part.path, false).substr(0, kNameLength);
    }
    position += part.end - part.start;
  }
  CurrentSongSettings().HasLocators = true;
}

}  // namespace tb
