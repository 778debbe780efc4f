#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_conversions.h"

namespace tb {

constexpr int kSyncEditSlots = 4097;  // 0 to 4096

// The one list of timed entries every lyric or chord timing tool works on and the writers
// store: slot 0 the start entry, then the units in text order. Times are event times of the
// loaded MIDI song (its ticks) or milliseconds of an audio or video song; -1 is an entry
// taken back. In chord mode the texts are "%" and the chord. UI thread only.
struct SyncEditListModel {
  std::array<std::string, kSyncEditSlots> Texts;
  std::array<int32_t, kSyncEditSlots> Times{};
  std::array<int32_t, kSyncEditSlots> UnitLengths{};
  int32_t UnitCount = 0;
  int32_t NextIndex = 0;  // the slot the next tap fills; the writers store 0 to it
  int32_t RecordedLength = 0;
  bool PendingLineBreak = false;
  bool ChordMode = false;
  // The program builds and saves the entries itself (an export, a medley), with no questions.
  bool UnattendedSyncSave = false;
  // The sync text window is loaded or a sync run goes on: some key commands of the main
  // window stay idle, and the end of a MIDI song ends the run.
  bool SyncKeysActive = false;
  void reset() { *this = SyncEditListModel{}; }
  // Every text and time emptied.
  void EmptyEntries() {
    EmptyTexts(Texts);
    Times.fill(0);
  }
};
SyncEditListModel& SyncEditList();

// The entries, unit lengths and counts emptied for a new run (slot 0's time 0), the pending
// line break with them, and the karaoke engine's syllables. The two flags and ChordMode stay.
void ClearSyncEditList();
// "|" in front of every non-empty line but the first that lacks one: each line starts an entry.
std::string PrefixLinesWithBar(std::string_view text);

}  // namespace tb
