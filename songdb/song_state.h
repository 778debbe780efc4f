#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"
#include "core/ui_state.h"

namespace tb {

// One locator of a song; the flags are one character each, "x" meaning no action.
struct SongLocator {
  int32_t Position = 0;  // ms for audio and video songs, MIDI ticks for MIDI songs
  std::string Name;
  std::string Flag1 = "x", Flag2 = "x", Flag3;
};

// A picture or text shown, and a key shift applied, when playback passes a locator.
struct LocatorAttachment {
  std::string Path;
  std::string KeyShift = "0";
};

// The locators of the current song and of the booked one; slots 1 to 10 are the locators.
struct LocatorState {
  std::array<SongLocator, 12> Current{};
  std::array<LocatorAttachment, 12> Attachments{};
  std::array<bool, 12> JumpDone{};
  // Asked and shown on the UI thread, taken by the tick on the clock thread.
  UiValue<bool> ExitLoopRequest = false;
  UiValue<bool> LoopActive = false;
  uint8_t LoopRepeatCount = 0;
  uint8_t StartLocator = 0, EndLocator = 0;
  // The locator last passed and last acted on, for the attachments and for the actions.
  // ActionPassed is written by the tick and read by the highlight of the buttons.
  uint8_t AttachmentPassed = 0, AttachmentActed = 0, ActionActed = 0;
  UiValue<uint8_t> ActionPassed = 0;
  // Semitones a locator moved the key by that the key label and the chords have not shown.
  int32_t PendingKeyChange = 0;
  std::array<SongLocator, 12> Next{};
  uint8_t NextStartLocator = 0, NextEndLocator = 0;
  void reset() { *this = LocatorState{}; }
};
LocatorState& Locators();

// The current song's timed events (their kinds and firing belong to the song events).
struct TimedSongEvent {
  int32_t Time = 0;  // ms from the song start
  int32_t Kind = 0;  // the event type, 1 to 20
  std::string Data;  // the text parameter
  uint8_t P1 = 0, P2 = 0, P3 = 0;
  int32_t P4 = 0;
};
struct SongEventsState {
  std::vector<TimedSongEvent> List;
  // 1-based: the event fired last during playback (0 none), and its value when the latest
  // check began.
  int32_t LastFiredEvent = 0;
  int32_t PreviousFiredEvent = 0;
  // Set while the events editor fires the events itself.
  bool RealtimeEventsTest = false;
  void reset() { *this = SongEventsState{}; }
};
SongEventsState& SongEvents();

// The entry of a song being loaded or booked, as the song loaders set it.
struct SongEntry {
  std::string Title;
  std::string File;
  std::string Type;     // three letters
  int32_t Id = 0;       // database ID, 0 when the song is not in the database
  ListSlot ListNumber = kNoListSlot;
  int32_t Extra = 0;  // for the booking list: the transposition remembered with the entry
  std::string SecondText;  // interpreter, author, tempo or genre
};
SongEntry& CurrentSongSlot();
SongEntry& NextSongSlot();

// Empties the current song's locators, attachments and the playback state built on them;
// flag 3 of each locator keeps its value.
void ClearLocators();
void ClearSongEvents();
// Empties the booked song's locator positions and names and its start and end numbers.
void ClearNextSongLocators();

}  // namespace tb
