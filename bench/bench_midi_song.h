// The timing benchmarks' song: three minutes of dense MIDI with 60 tempo changes, played by
// the sequencer on the clock thread.
#pragma once
#include <vector>

#include "midi/engine_interfaces.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb::bench {

constexpr int kSongTicks = 360 * 480;  // three minutes at 120 BPM on average
constexpr int kTempoEvery = kSongTicks / 60;
constexpr double kTempos[] = {90, 150, 110, 170, 130, 100, 160, 120};

struct BenchSong {
  int events = 0;
  std::vector<double> idealMs;  // slot -> musical time
  std::vector<bool> isNote;     // slot -> a note on that sounds
};

// Every `step` ticks a message on each of `channels` channels (note on and off in turn),
// a tempo change every kTempoEvery ticks; drums: all on the drum channel with one key.
inline BenchSong BuildSong(int step, int channels, uint8_t note0, bool drums) {
  SongModel& m = tb::Song();
  m.reset();
  Channels().reset();
  m.Ppqn = 480;
  m.StepMs = Settings().RisTimer;
  const int tempoCount = kSongTicks / kTempoEvery;
  for (int i = 0; i < tempoCount; ++i) m.TempoBpm[i] = kTempos[(i + 1) % 8];
  m.UnitsPerMs = kTempos[0] * m.Ppqn / 60000;
  BenchSong song;
  song.idealMs.push_back(0);
  song.isNote.push_back(false);
  int slot = 0;
  double ms = 0, bpm = kTempos[0];
  int lastTick = 0, tempo = 0;
  auto put = [&](int tick, uint8_t status, uint8_t d1, uint8_t d2, bool note) {
    ms += (tick - lastTick) * 60000.0 / (bpm * m.Ppqn);
    lastTick = tick;
    SongEvent& e = m.SongEventList[++slot];
    e.EventTime = tick;
    e.EventStatus = status;
    e.EventData1 = d1;
    e.EventData2 = d2;
    song.idealMs.push_back(ms);
    song.isNote.push_back(note);
  };
  for (int t = step; t < kSongTicks && slot < kEventSlots - 4 * channels; t += step) {
    if (t / kTempoEvery > tempo && tempo < tempoCount) {
      const int at = ++tempo * kTempoEvery;
      put(at, 0xFF, 0x51, 0, false);
      bpm = m.TempoBpm[tempo - 1];
    }
    for (int ch = 0; ch < channels; ++ch) {
      const bool on = (t / step) % 2 == 1;
      const uint8_t status = static_cast<uint8_t>((on ? 0x90 : 0x80) + (drums ? 9 : ch));
      const uint8_t key = static_cast<uint8_t>(drums ? note0 : note0 + (t / (2 * step) + ch * 3) % 48);
      put(t + (drums ? 0 : ch / 4), status, key, on ? 100 : 0, on);
    }
  }
  put(kSongTicks + 480, 0xFF, 0x2F, 0, false);
  m.EventCount = song.events = slot;
  return song;
}

// The song built plays while this lives; it stands alone: no audio song, no video.
class SongRun {
 public:
  SongRun() {
    CurrentSongFactsSlot.Set(&facts_);
    StartPlaybackTimer();
  }
  ~SongRun() {
    StopPlaybackTimer();
    CurrentSongFactsSlot.Set(nullptr);
  }
  SongRun(const SongRun&) = delete;
  SongRun& operator=(const SongRun&) = delete;

 private:
  class PlainSongFacts : public CurrentSongFacts {
   public:
    bool LinkedVideo() override { return false; }
    bool MidiSecondTrack() override { return false; }
  };
  PlainSongFacts facts_;
};

}  // namespace tb::bench
