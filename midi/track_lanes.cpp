/*
 * Turns a song into seventeen timeline lanes with captions, colours, widths and, for MIDI
 * channels, note starts. The song's kind picks the path: a MIDI song is scanned once per channel,
 * audio and video songs fill lanes from lengths and names, and other kinds leave the lanes empty.
 * The channel programs travel as a copy that the scan may fill from the song, and the lane colours
 * are taken from it afterwards. For the loaded song the engine mutex is held from the first read
 * until the lanes are built.
 */
#include "midi/track_lanes.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/score_notes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"

namespace tb {
namespace {

// The division cuts down: 60000 ms gives 240 pixels, 249 ms gives 0.
int32_t WidthOf(int32_t ms) { return ms / kLaneMsPerPixel; }

void ResetLane(TrackLane& lane) { lane = TrackLane{"-", LaneColourTable()[17], kEmptyLaneWidth, false, {}}; }

void SecondAudioLane(TrackLanes& t, int lane, const TrackLaneInput& in) {
  t.lanes[size_t(lane)] = TrackLane{"2nd Audio", LaneColourTable()[15], WidthOf(in.secondLengthMs), true, {}};
  t.secondAudioLane = lane;
}

void MidiLanes(TrackLanes& t, const SongModel& song, LanePrograms& programs, const TrackLaneInput& in) {
  for (int lane = 0; lane < 16; ++lane) {
    const int channel = lane + 1;
    TrackLane& l = t.lanes[size_t(lane)];
    // Has to run before the colour is chosen, since it may fill in the channel's program. A
    // channel without notes gets the empty lane even if it has a program.
    if (CollectChannelNotes(song, channel, programs, l.noteStarts) == 0) {
      l = TrackLane{std::to_string(channel) + " : -", LaneColourTable()[17], kEmptyLaneWidth, false, {}};
      continue;
    }
    const int32_t program = programs.program[size_t(channel)];
    // Channel 10 has its own colour whatever its program. For the others program 33 gives 33 / 8 =
    // 4, and a value outside 0 to 127 counts as no program.
    l.colour = channel == 10   ? LaneColourTable()[16]
               : program > 127 || program < 0 ? LaneColourTable()[17]
                               : LaneColourTable()[size_t(program / 8)];
    l.width = WidthOf(t.timelineLengthMs);
    l.hasNotes = true;
    l.caption = std::to_string(channel);
  }
  if (in.secondAudio) SecondAudioLane(t, 16, in);
  else ResetLane(t.lanes[16]);
}

void AudioLanes(TrackLanes& t, const TrackLaneInput& in) {
  t.timelineLengthMs = in.lengthMs;
  for (TrackLane& l : t.lanes) ResetLane(l);
  // Lane for the second song: 15 beside the single audio lane at 16, but 16 for a multitrack song,
  // whose tracks may fill 0 to 15.
  int extra = 15;
  if (in.multitrack) {
    for (size_t k = 0; k < in.trackFiles.size() && k < 16; ++k) {
      t.lanes[k] = TrackLane{std::to_string(k + 1) + in.trackFiles[k], kMultitrackLaneColour,
                             WidthOf(t.timelineLengthMs), true, {}};
    }
    extra = 16;
  } else {
    t.lanes[16] = TrackLane{"Audio", kAudioLaneColour, WidthOf(t.timelineLengthMs), false, {}};
    t.mainAudioLane = 16;
  }
  // With both a second audio and a second MIDI song, the audio gets the lane.
  if (in.secondAudio) {
    SecondAudioLane(t, extra, in);
  } else if (in.secondMidi) {
    t.lanes[size_t(extra)] =
        TrackLane{"2nd Midi : " + in.secondMidiName, LaneColourTable()[15], WidthOf(in.secondLengthMs), false, {}};
  }
}

}  // namespace

const std::array<uint32_t, 18>& LaneColourTable() {
  static constexpr std::array<uint32_t, 18> kColours{
      0x3C7C25, 0x004000, 0x554939, 0x804040, 0x6C7B4A, 0x004040, 0x808000, 0x943252, 0x5B3333,
      0x008080, 0x657E76, 0x8B8958, 0x42385F, 0x45718B, 0x752624, 0x6C537D, 0xBA0000, 0x404040};
  return kColours;
}

int32_t CollectChannelNotes(const SongModel& song, int channel, LanePrograms& programs,
                            std::vector<int32_t>& noteStarts) {
  noteStarts.clear();
  if (channel < 1 || channel > 16) return 0;
  const uint8_t c = uint8_t(channel - 1);
  // For an empty list this is -1 at most, so the loop below does not run.
  const int32_t last = std::min(song.EventCount, int32_t(song.SongEventList.size()) - 1);
  uint8_t pendingBank = 0;
  // The scan ends as soon as the limit is reached, so a program change after the last collected
  // note is not seen.
  for (int32_t i = 0; i <= last && int32_t(noteStarts.size()) < kSheetNoteLimit; ++i) {
    const SongEvent& e = song.SongEventList[size_t(i)];
    // A note-on with velocity 0 is a note-off in MIDI and starts nothing.
    if (e.EventStatus == 0x90 + c && e.EventData2 > 0) {
      noteStarts.push_back(e.EventTime);
    } else if (e.EventStatus == 0xB0 + c && e.EventData1 == 0) {
      // Only remembered here; it reaches programs together with a program change that is taken.
      pendingBank = e.EventData2;
    } else if (e.EventStatus == 0xC0 + c && programs.program[size_t(channel)] > 127) {
      programs.program[size_t(channel)] = e.EventData1;
      programs.bankMsb[size_t(channel)] = pendingBank;
    }
  }
  return int32_t(noteStarts.size());
}

TrackLanes BuildTrackLanes(const SongModel& song, LanePrograms programs, const TrackLaneInput& in) {
  TrackLanes t;
  const bool midi = in.kind == kMidiSong;
  t.msPerUnit = midi && in.mticks ? in.averageMsPerTick : 1.0;
  if (!std::isfinite(t.msPerUnit) || t.msPerUnit <= 0) t.msPerUnit = 1.0;
  if (midi) {
    const int32_t last = std::clamp(song.EventCount, 0, int32_t(song.SongEventList.size()) - 1);
    const double time = song.SongEventList[size_t(last)].EventTime;
    // The last event's time is the length: 30000 ticks at 2 ms give 60000.
    t.timelineLengthMs = in.mticks ? int32_t(std::nearbyint(time * in.averageMsPerTick)) : int32_t(time);
    MidiLanes(t, song, programs, in);
  } else if (in.kind == kAudioSong) {
    AudioLanes(t, in);
  } else if (in.kind == kVideoSong) {
    t.timelineLengthMs = in.lengthMs;
    for (TrackLane& l : t.lanes) ResetLane(l);
    t.lanes[16] = TrackLane{"Video", kVideoLaneColour, WidthOf(in.lengthMs), false, {}};
    t.mainAudioLane = 16;
    if (in.secondAudio) SecondAudioLane(t, 15, in);
  } else {
    for (TrackLane& l : t.lanes) ResetLane(l);
  }
  return t;
}

// Rounds down also below 0, where a plain cast would round towards it: -100 ms gives -1.
int32_t LaneX(double t, double msPerUnit) { return int32_t(std::floor(t * msPerUnit / kLaneMsPerPixel)); }

TrackLanes BuildPlayingTrackLanes(TrackLaneInput& in) {
  std::lock_guard lock(EngineMutex());
  const SongModel& song = Song();
  // The lanes take a program of their own for a channel without one: ChannelState stays.
  LanePrograms programs;
  for (int c = 1; c <= 16; ++c) {
    programs.program[size_t(c)] = Channels().ChannelState[size_t(c)].ChannelProgram;
    programs.bankMsb[size_t(c)] = Channels().ChannelState[size_t(c)].BankMsb;
  }
  in.kind = song.SongKind;
  in.mticks = !song.msTimeBase;
  in.averageMsPerTick = LoadState().MsPerTickAverageTempo;
  return BuildTrackLanes(song, programs, in);
}

}  // namespace tb
