/*
 * Plays a song copy without sound to collect its metronome beats, bar count and channel values.
 * DryRunSong moves a position forward in fixed steps; at each step ApplyEvent first handles the
 * events that are due, then at most one beat is counted. Tempo and signature changes reach the
 * beat count through RunState, while channel messages go straight into the result.
 */
#include "midi/dry_run.h"

#include <algorithm>
#include <cstdlib>

#include "midi/beats_bars.h"
#include "midi/engine_interfaces.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The run's own beat and tempo values, as the sequencer keeps them in the song model.
struct RunState {
  double songPosition = 0;
  int32_t playIndex = 0, tempoIndex = 0;
  int32_t nextBeatTime = 0, beatInBar = 0;
  double beatFraction = 0, beatLength = 0;
  uint8_t beatsPerBar = 4, beatDenominator = 4;
};

void ApplyTimeSignature(RunState& r, DryRunResult& out, const std::string& text) {
  // A full bar is counted here because the reset of beatInBar below hides it from the beat loop:
  // after beat 4 of 4/4 the next beat is 1 again with no bar added there.
  if (r.beatInBar >= r.beatsPerBar) ++out.BarCount;
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return;
  int num = std::atoi(text.substr(0, slash).c_str());
  int den = std::atoi(text.substr(slash + 1).c_str());
  if (num < 0 || num > 255 || den < 0 || den > 255) return;
  // atoi gives 0 for text without digits, so such a signature falls back to 4/4.
  if (num == 0 || den == 0) num = den = 4;
  r.beatsPerBar = static_cast<uint8_t>(num);
  r.beatDenominator = static_cast<uint8_t>(den);
  r.beatInBar = 0;
}

// The channel values a program change or controller sets, as the dispatch keeps them.
void ApplyChannelMessage(const SongEvent& e, DryRunResult& out) {
  // The low four bits count from 0: status 0xB9 gives channel 10.
  const int ch = (e.EventStatus & 0x0F) + 1;
  ExportChannel& c = out.Channels[ch];
  const uint8_t v = std::min<uint8_t>(e.EventData2, 127);
  switch (e.EventStatus & 0xF0) {
    case 0xC0: {
      if (c.ProgramLock) return;
      // The remap uses the bank set by earlier events, so the order of bank select and program
      // matters. A returned bank outside 0 to 127 leaves the stored one alone.
      const auto [p, b] = Sounds().RemapProgram(e.EventData1, c.BankMsb, ch == 10);
      if (b >= 0 && b <= 127) c.BankMsb = static_cast<uint8_t>(b);
      c.ChannelProgram = p;
      return;
    }
    case 0xB0:
      switch (e.EventData1) {
        case 0: c.BankMsb = v; return;
        case 32: c.BankLsb = v; return;
        case 7: c.ChannelVolume = v; return;
        case 10: if (!c.PanLock) c.ChannelPan = v; return;
        case 91: if (!c.ReverbLock) c.ReverbSend = v; return;
        case 93: if (!c.ChorusLock) c.ChorusSend = v; return;
        case 85: if (!c.Controller85Lock) c.Controller85 = v; return;
        default: return;
      }
    default:
      return;
  }
}

void ApplyEvent(const SongCopy& song, const SongEvent& e, RunState& r, DryRunResult& out) {
  if (e.EventStatus >= 0x80 && e.EventStatus <= 0xEF) return ApplyChannelMessage(e, out);
  if (e.EventStatus != 0xFF) return;
  if (e.EventData1 == 0x51 && r.tempoIndex < kTempoPlayable) {
    // A tempo of 0 or less keeps the old beat length, yet the index still advances so that later
    // tempo events match their own slots.
    if (song.TempoBpm[static_cast<size_t>(r.tempoIndex)] > 0) {
      r.beatLength = song.TempoQuarter[static_cast<size_t>(r.tempoIndex)];
    }
    ++r.tempoIndex;
  } else if (e.EventData1 == 0x58) {
    ApplyTimeSignature(r, out, e.sTesto);
  }
}

}  // namespace

DryRunResult DryRunSong(const SongCopy& song, int32_t extraEvents) {
  DryRunResult out;
  out.Channels = song.Channels;
  const ProgramSettings& o = Settings();
  const int32_t last = std::clamp(song.EventCount + extraEvents, 0, static_cast<int32_t>(song.Events.size()) - 1);
  // Playing starts at slot 1; without it the result holds just the copied channel values.
  if (last < 1) return out;
  // The position must grow at each step or the loop would not end, hence 5 when the setting is not
  // positive.
  const double step = o.RisTimer > 0 ? o.RisTimer : 5;
  const double endTime = song.Events[static_cast<size_t>(last)].EventTime;
  RunState r;
  r.beatLength = song.TempoQuarter[0];
  r.beatsPerBar = song.BeatsPerBar;
  r.beatDenominator = song.BeatDenominator;
  for (;;) {
    r.songPosition += step;
    if (r.songPosition > endTime) break;
    // The comparison is strict: with a step of 5, an event at time 10 is applied at position 15.
    while (r.playIndex < kLastDispatchSlot && r.playIndex < last &&
           song.Events[static_cast<size_t>(r.playIndex) + 1].EventTime < r.songPosition) {
      ++r.playIndex;
      ApplyEvent(song, song.Events[static_cast<size_t>(r.playIndex)], r, out);
    }
    const double unit = r.beatLength * song.BeatUnit;
    if (!(unit > 0) || r.songPosition + o.MetrShift < r.nextBeatTime) continue;
    if (r.beatInBar < r.beatsPerBar) {
      ++r.beatInBar;
    } else {
      r.beatInBar = 1;
      ++out.BarCount;
    }
    // A beat that is too late is counted but not listed: with MetrShift 0, a beat at 1000 reached
    // at position 1100 is left out.
    if (r.songPosition - r.nextBeatTime < 100 - o.MetrShift &&
        static_cast<int>(out.ClickBeatList.size()) < kMaxClickBeats) {
      out.ClickBeatList.push_back({r.nextBeatTime, static_cast<uint8_t>(std::clamp(r.beatInBar, 0, 255))});
    }
    // Runs for unlisted beats too, otherwise the same beat would be due again at the next step.
    AdvanceBeat(r.nextBeatTime, r.beatFraction, unit);
  }
  return out;
}

}  // namespace tb
