/*
 * Keeps the state of the current and the booked song in function-local statics, each built at its
 * first call and registered for the program reset. The clearing functions empty only part of that
 * state, so they are no substitute for reset().
 */
#include "songdb/song_state.h"

#include "core/program_reset.h"

namespace tb {

LocatorState& Locators() {
  static LocatorState state;
  return state;
}
const ProgramStateReset kLocatorsReset("Locators", [] { Locators().reset(); });

SongEventsState& SongEvents() {
  static SongEventsState state;
  return state;
}
const ProgramStateReset kSongEventsReset("SongEvents", [] { SongEvents().reset(); });

SongEntry& CurrentSongSlot() {
  static SongEntry entry;
  return entry;
}
const ProgramStateReset kCurrentSongSlotReset("CurrentSongSlot", [] { CurrentSongSlot() = {}; });

SongEntry& NextSongSlot() {
  static SongEntry entry;
  return entry;
}
const ProgramStateReset kNextSongSlotReset("NextSongSlot", [] { NextSongSlot() = {}; });

// The booked song's slots and PendingKeyChange also keep their values.
void ClearLocators() {
  LocatorState& s = Locators();
  for (size_t i = 0; i < s.Current.size(); ++i) {
    s.Current[i].Position = 0;
    s.Current[i].Name.clear();
    s.Current[i].Flag1 = "x";
    s.Current[i].Flag2 = "x";
    s.Attachments[i] = LocatorAttachment{};
    s.JumpDone[i] = false;
  }
  s.ExitLoopRequest = false;
  s.LoopActive = false;
  s.StartLocator = s.EndLocator = 0;
  s.AttachmentPassed = s.AttachmentActed = s.ActionPassed = s.ActionActed = 0;
  s.LoopRepeatCount = 0;
}

void ClearSongEvents() {
  SongEventsState& e = SongEvents();
  e.LastFiredEvent = 0;
  e.PreviousFiredEvent = 0;
  // Swapping with an empty temporary frees the list's memory, which clear() would keep.
  std::vector<TimedSongEvent>().swap(e.List);
}

// The flags of the booked locators stay as they were.
void ClearNextSongLocators() {
  LocatorState& s = Locators();
  for (SongLocator& l : s.Next) {
    l.Position = 0;
    l.Name.clear();
  }
  s.NextStartLocator = s.NextEndLocator = 0;
}

}  // namespace tb
