/*
 * Edits the eight drum rows, finds the drum notes a song uses, plays a note for preview and builds
 * the lines of the drum view. Changes to the rows stay in the edit table until ApplyDrumEditTable
 * carries them into the map that is played. The rows, the map and the hit flags are shared with
 * the engine and are reached here under EngineMutex().
 */
#include "sound/drum_edit_rows.h"

#include <algorithm>
#include <mutex>

#include "midi/output_router.h"
#include "midi/song_model.h"
#include "songdb/drum_note_map.h"

namespace tb {
namespace {

bool ValidRow(int row) { return row >= 1 && row <= kDrumEditRows; }
DrumEditRow& Row(int row) { return Drums().EditRows[size_t(row)]; }
uint8_t Note(int note) { return static_cast<uint8_t>(note & 0x7F); }

}  // namespace

void ChooseDrumFromNote(int row, int note) {
  if (!ValidRow(row) || note < 0 || note > 127) return;
  std::lock_guard lock(EngineMutex());
  Row(row) = {Note(note), Note(note), 100};
  // This also drops the remaps other rows had applied. Those rows keep their values and take
  // effect again at the next ApplyDrumEditTable.
  InitDrumNoteMap();
  for (int r = 1; r <= kDrumEditRows; ++r) {
    if (r != row && Row(r).Source == note) Row(r) = {0, 0, 100};
  }
}

void ChooseDrumToNote(int row, int note) {
  if (!ValidRow(row) || note < 0 || note > 127) return;
  std::lock_guard lock(EngineMutex());
  Row(row).Target = Note(note);
}

void SetDrumPercent(int row, int percent) {
  if (!ValidRow(row)) return;
  std::lock_guard lock(EngineMutex());
  // Held to the range before the cast: 900 becomes 200, which still fits a byte.
  Row(row).Dynamics = static_cast<uint8_t>(std::clamp(percent, 1, 200));
}

void ResetDrumRows(const std::array<bool, 128>& used) {
  std::lock_guard lock(EngineMutex());
  int row = 1;
  // Starts at 1, so note 0 never takes a row.
  for (int n = 1; n <= 127 && row <= kDrumEditRows; ++n) {
    if (used[size_t(n)]) Row(row++) = {Note(n), Note(n), 100};
  }
  for (; row <= kDrumEditRows; ++row) Row(row) = {1, 1, 100};
}

DrumEditRow DrumEditRowAt(int row) {
  std::lock_guard lock(EngineMutex());
  return Drums().EditRows[size_t(row)];
}

std::array<bool, 128> CollectSongDrumNotes() {
  std::array<bool, 128> used{};
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  // The last index is bound by the count and by the list's size; an empty list gives -1 and the
  // loop does not run.
  const int32_t last = std::min<int32_t>(m.EventCount, int32_t(m.SongEventList.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    const SongEvent& e = m.SongEventList[size_t(i)];
    // The velocity is not looked at, so a note-on with velocity 0 counts too.
    if (e.EventStatus == 0x99) used[e.EventData1 & 0x7F] = true;
  }
  return used;
}

void PreviewDrumNote(int note, int percent) {
  if (note < 0 || note > 127) return;
  SendMidiShort(0x99, Note(note), static_cast<uint8_t>(std::clamp(percent, 0, 127)), false);
  // A note-on with velocity 0 ends the note.
  SendMidiShort(0x99, Note(note), 0, false);
}

std::vector<DrumViewLine> DrumViewLines(const std::array<bool, 128>& used) {
  std::vector<DrumViewLine> lines;
  std::lock_guard lock(EngineMutex());
  ChannelTables& t = Channels();
  int x = 2, y = 0;
  for (int n = 0; n < 128; ++n) {
    // Read and cleared before the used test, so notes that get no line lose their flag as well.
    const bool hit = t.DrumHit[size_t(n)] != 0;
    t.DrumHit[size_t(n)] = 0;
    if (!used[size_t(n)]) continue;
    // Lines stand at 0, 13, up to 91. The next would be at 104, so the ninth starts a new column
    // at x 132, y 0.
    if (y > 94) y = 0, x += 130;
    const int plays = t.DrumMap[size_t(n)] & 0x7F;
    const uint32_t rgb = hit ? 0xFF0000 : plays == n ? 0xC8C8C8 : 0xFFFF00;
    lines.push_back({x, y, Drums().Names[size_t(plays)], rgb});
    y += 13;
  }
  return lines;
}

}  // namespace tb
