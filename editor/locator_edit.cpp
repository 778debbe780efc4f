/*
 * Edits the ten locators of a song and turns grid entries into positions. The editing functions
 * change the LocatorState passed in, and those given a number ignore one outside 1 to 10; Position
 * 0 marks an unset locator. Grid text goes through LeadingNumber, into CheckCellEntry for plain
 * cells or BarBeatPosition for bar:beat ones.
 */
#include "editor/locator_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "midi/beats_bars.h"
#include "midi/song_model.h"
#include "songs/song_player.h"

namespace tb {
namespace {

bool IsLocator(int n) { return n >= 1 && n <= 10; }

std::string Digit(int choice) { return std::string(1, static_cast<char>('0' + choice)); }

int32_t LastEventTime() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  // Events count from 1, so EventCount is the index of the last one; the clamp keeps it inside the
  // list.
  const int32_t last = std::clamp(m.EventCount, 0, kEventSlots - 1);
  return m.SongEventList[size_t(last)].EventTime;
}

}  // namespace

std::optional<int32_t> LocatorPlayPosition() {
  const SongPlayer* player = CurrentPlayer();
  return player ? player->Position() : std::nullopt;
}

int32_t LocatorSongEnd(SongKind kind, int32_t songLengthMs) {
  return kind == kMidiSong ? LastEventTime() : songLengthMs;
}

void RecordLocator(LocatorState& s, int n, int32_t position) {
  if (!IsLocator(n)) return;
  SongLocator& l = s.Current[size_t(n)];
  // 0 would read as unset, so a locator recorded at the very start is put at 1.
  l.Position = position == 0 ? 1 : position;
  l.Name = "Mkr" + std::to_string(n);
}

int RecAtFreeLocator(LocatorState& s, int32_t position) {
  int n = 1;
  while (n <= 10 && s.Current[size_t(n)].Position >= 1) ++n;
  if (n <= 10) {
    // The position is stored as given: with 0 the slot gets its name but still counts as free for
    // the next call.
    s.Current[size_t(n)].Name = "Mrk" + std::to_string(n);
    s.Current[size_t(n)].Position = position;
  }
  return n;
}

void StepLocator(LocatorState& s, int n, int32_t delta, int32_t songEnd) {
  if (!IsLocator(n)) return;
  int32_t& p = s.Current[size_t(n)].Position;
  p += delta;
  // Each bound is checked only in the direction of the step: from 1500 with the end at 1000, a
  // step of -10 gives 1490, a step of 10 gives 1000.
  if (delta < 0 && p < 1) p = 1;
  if (delta > 0 && p > songEnd) p = songEnd;
}

void ClearLocator(LocatorState& s, int n) {
  if (!IsLocator(n)) return;
  s.Current[size_t(n)].Position = 0;
  s.Current[size_t(n)].Name.clear();
}

void SetLocatorJump(LocatorState& s, int n, int choice) {
  if (!IsLocator(n)) return;
  SongLocator& l = s.Current[size_t(n)];
  if (choice >= 0 && choice <= 9) {
    l.Flag1 = Digit(choice);
    // Jump and loop exclude each other, so setting one puts "x" in the other; the repeat count in
    // Flag3 stays.
    l.Flag2 = "x";
  } else if (choice == kMarkerRemove) {
    l.Flag1 = l.Flag2 = "x";
  }
}

void SetLocatorLoop(LocatorState& s, int n, int choice, int countChoice) {
  if (!IsLocator(n)) return;
  SongLocator& l = s.Current[size_t(n)];
  // Both menus must have given a choice; with the count menu closed (below 0) the old flags stay.
  if (choice >= 0 && choice <= 9 && countChoice >= 0 && countChoice <= 8) {
    l.Flag1 = "x";
    l.Flag2 = Digit(choice);
    l.Flag3 = Digit(countChoice);
  } else if (choice == kMarkerRemove) {
    l.Flag1 = l.Flag2 = "x";
  }
}

std::string LocatorPositionText(SongKind kind, int32_t position, bool raw) {
  if (kind == kMidiSong && !raw && position >= 1) return FormatSongPosition(position, true);
  return position > 0 ? std::to_string(position) : std::string();
}

double LeadingNumber(const std::string& text) {
  const char* start = text.c_str();
  while (*start == ' ') ++start;
  char* end = nullptr;
  const double v = std::strtod(start, &end);
  // Text without a number, and the "inf" and "nan" that strtod accepts, give 0.
  return end == start || !std::isfinite(v) ? 0 : v;
}

std::string CheckCellEntry(const CellEntryRules& rules, std::string text) {
  if (text.empty()) {
    if (rules.EmptyAllowed) return text;
    text = std::to_string(rules.OldValue);
  }
  if (!rules.Numeric) return text;
  double v = LeadingNumber(text);
  if (rules.WholeNumber) v = std::trunc(v);
  if (v > rules.Max) v = rules.Max;
  // Checked last, so Min wins; "abc" reads as 0 and becomes 1 when Min is 1.
  if (v < rules.Min) v = rules.Min;
  const double whole = std::trunc(v);
  if (whole == v && std::abs(v) < 2e9) return std::to_string(static_cast<int64_t>(v));
  return std::to_string(v);
}

std::optional<int32_t> BarBeatPosition(const std::string& text, int beatsPerBar) {
  std::lock_guard lock(EngineMutex());
  const size_t colon = text.find(':');
  const double bar = LeadingNumber(text.substr(0, colon));
  const double beat = colon == std::string::npos ? 1 : LeadingNumber(text.substr(colon + 1));
  // Beats from the song's start: "2:3" in 4 beats per bar is 2 * 4 + 2 = 10. A beat of 0 or less
  // counts as beat 1.
  const double number = std::nearbyint(bar * beatsPerBar + (beat > 0 ? beat - 1 : 0));
  if (!(number >= 0 && number < 1e7)) return std::nullopt;
  int32_t p = BuildBeatTable(static_cast<int32_t>(number));
  // When the position just before shows the same bar and beat, the earlier one is taken.
  if (p > 1 && FormatSongPosition(p - 1, false) == FormatSongPosition(p, false)) --p;
  if (p < 1) return std::nullopt;
  return p;
}

}  // namespace tb
