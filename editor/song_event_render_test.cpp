// What is heard: key and tempo events change what FluidSynth renders of a MIDI song, checked
// by the measured pitch of its first note and the moment its second one starts.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/song_event_exec.h"
#include "midi/midi_test_fakes.h"
#include "midi/playback_clock.h"
#include "midi/sequencer_tick.h"
#include "midi/song_model.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/signal_measures.h"
#include "platform/synth/fluid_renderer.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songdb/song_events_file.h"
#include "songdb/song_settings.h"

namespace tb::testing {
namespace {

constexpr double kRate = audio::kEngineRate;

class EventRenderTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Settings().MTTASKMidiEngine = 0;  // the tick runs by hand
    SongModel& m = Song();
    m.SongKind = kMidiSong;
    m.SongBpm = 60;
    m.StepMs = ClockPeriodMs();
    m.UnitsPerMs = 1;
    m.BeatLength = 480;
    // A square lead's C4 for a second, then G4.
    SetEvents({Ev(0, 0xC0, 80), Ev(0, 0x90, 60, 110), Ev(1000, 0x80, 60, 0), Ev(1000, 0x90, 67, 110),
               Ev(1500, 0x80, 67, 0)});
  }
  bool Run(int kind, int32_t p4) {
    TimedSongEvent e;
    e.Time = 1, e.Kind = kind, e.P4 = p4;
    SongEvents().List = {e};
    return ExecuteSongEvent(1);
  }
  // The song played tick by tick for `seconds`, each tick's messages rendered at its start.
  std::vector<float> Play(double seconds) {
    synth::FluidRenderer renderer;
    EXPECT_TRUE(renderer.Start({}, 64));
    renderer.SetReverb(0, 0.5, 0.5, 1);
    renderer.SetChorus(0);
    StartPlaybackTimer();
    const int frames = int(kRate * ClockPeriodMs() / 1000);
    std::vector<float> left, block(size_t(2 * frames));
    while (left.size() < seconds * kRate) {
      SequencerTick();
      for (const auto& m : ports->Messages()) renderer.SendMidi(m.bytes.data(), m.bytes.size());
      ports->Clear();
      std::fill(block.begin(), block.end(), 0.0f);
      renderer.Render(block.data(), frames);
      const std::vector<float> l = audio::Channel(block, 2, 0);
      left.insert(left.end(), l.begin(), l.end());
    }
    StopPlaybackTimer();
    return left;
  }
  static double PitchAt(const std::vector<float>& x, double from, double to) {
    return audio::Pitch({x.begin() + long(from * kRate), x.begin() + long(to * kRate)}, kRate);
  }
  // When the first note (its pitch near `hz`) gives way to another, in seconds: the first
  // 20 ms window past its attack whose pitch differs by more than 5 %.
  static double SecondNoteStart(const std::vector<float>& x, double hz) {
    const size_t w = size_t(0.02 * kRate);
    for (size_t at = size_t(0.1 * kRate); at + w <= x.size(); at += w / 2) {
      const double p = audio::Pitch({x.begin() + long(at), x.begin() + long(at + w)}, kRate);
      if (std::fabs(p / hz - 1) > 0.05) return double(at) / kRate;
    }
    return -1;
  }
};

TEST_F(EventRenderTest, AKeyEventRaisesThePitchAndATempoEventShortensTheSong) {
  const int32_t first = Song().PlayIndex;
  const std::vector<float> plain = Play(1.3);
  EXPECT_NEAR(PitchAt(plain, 0.2, 0.5), 261.63, 261.63 * 0.01);
  EXPECT_NEAR(SecondNoteStart(plain, 261.63), 1.0, 0.06);

  Song().PlayIndex = first, Song().SongPosition = 0;
  Song().SongEndFlag = false;
  CurrentSongSettings().BaseTransposition = 0;
  ASSERT_TRUE(Run(3, 2));    // two semitones up
  ASSERT_TRUE(Run(4, 120));  // twice the file's 60 BPM
  const std::vector<float> changed = Play(0.8);
  EXPECT_NEAR(PitchAt(changed, 0.2, 0.45), 293.66, 293.66 * 0.01);
  EXPECT_NEAR(SecondNoteStart(changed, 293.66), 0.5, 0.06);
  EXPECT_NEAR(PitchAt(changed, 0.6, 0.72) / PitchAt(plain, 1.1, 1.25), std::pow(2.0, 2.0 / 12), 0.01);
}

}  // namespace
}  // namespace tb::testing
