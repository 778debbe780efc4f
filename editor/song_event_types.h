#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/numbered_kinds.h"

namespace tb {

constexpr int kSongEventTypes = 20;

// The caption of an event type (1..20) in the type list and the grid, its number in two
// digits first; empty outside 1..20. The type read back from a caption is that number, 0
// when it does not begin with one.
std::string SongEventCaption(int type);
int SongEventTypeOfCaption(const std::string& caption);

// The events editor's fields for one type: 0 the time, 1..4 p1..p4, 5 the text.
struct EventFieldSetup {
  std::array<bool, 6> Enabled{};
  std::array<std::string, 6> Value{"0", "0", "0", "0", "0", "0"};
  std::array<std::string, 5> Label{"", "-", "-", "-", "-"};  // 1..4 name p1..p4
  bool FileButtons = false, CommonMidiButton = false, PortList = false, StyleSelector = false;
  std::string Help;
};
// For a type index (type - 1); any other index leaves every field disabled at "0". The fade
// and mix help lines name the five crossfade presets given.
EventFieldSetup EventParameterFields(int typeIndex, SongKind kind,
                                     const std::array<std::string, 5>& mixPresetNames);

// What leaving a field makes of the event's fields: the field's text kept in its range.
// Warning is set when the page part of a PDF page was neither F, A nor B (it becomes F).
struct EventFieldCheck {
  SongKind Kind = kMidiSong;
  int32_t SongLengthMs = 0;
  bool VlcTempo = false;  // the setting "vlctempo"
};
bool ValidateEventField(int index, int type, const EventFieldCheck& check,
                        std::array<std::string, 6>& fields);

}  // namespace tb
