#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One event of a style file: its status, two data bytes and its time in ticks from the
// start of the track.
struct StyleEvent {
  uint8_t Status = 0, Data1 = 0, Data2 = 0;
  int32_t Tick = 0;
};

constexpr int32_t kStyleEventSlots = 200000;  // events 1 to 199,999; slot 0 stays empty

// A style as read from its file. Large: keep it in static storage.
struct StyleEvents {
  std::array<StyleEvent, kStyleEventSlots> Events{};
  int32_t EventCount = 0;      // stored events, from slot 1
  int32_t FileEventCount = 0;  // events of the file, skipped program changes included
  int32_t Ppqn = 0;
  int32_t TimeSigNum = 0, TimeSigDen = 0;
};

enum class StyleFileError { None, Unreadable, NotFormatZero, NoResolution, TooManyEvents };

// Reads a one-track Standard MIDI File into events, in file order, every kind kept; with
// skipPcg the channel-1 program changes are left out (their time still counts). A file of
// two or more tracks, without a resolution or with more events than the table holds is
// refused and leaves events empty.
StyleFileError ReadStyleEvents(const std::string& path, bool skipPcg, StyleEvents& events);
// What the player says of a refused file.
std::string StyleFileErrorText(StyleFileError error);

}  // namespace tb
