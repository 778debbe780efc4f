#include "sound/piano/combi_apply.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "audio/synth_messages.h"
#include "midi/midi_test_fakes.h"
#include "midi/output_router.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/os/special_folders.h"
#include "platform/synth/synth_midi_output.h"
#include "platform/synth/tse_library.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_files.h"
#include "sound/sound_events.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

class CombiApplyTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    for (Combi& c : CombiBank()) ResetCombiLayout(c, 1);
    ResetCombi(1);
    Song().MasterMidiVolume = 100;
    QObject::connect(&sound::Events(), &sound::SoundEvents::CombiApplied, &context, [this] { ++shown; });
  }
  // The messages of one channel (1-16) as text, in order.
  std::vector<std::string> OnChannel(int channel) const {
    std::vector<std::string> out;
    for (const auto& m : ports->Messages())
      if ((m.bytes[0] & 0x0F) == channel - 1 && m.bytes[0] < 0xF0) {
        char b[16];
        std::snprintf(b, sizeof b, "%02X %02X", m.bytes[0], m.bytes[1]);
        out.push_back(m.bytes.size() > 2 ? std::string(b) + " " + std::to_string(m.bytes[2]) : b);
      }
    return out;
  }
  int shown = 0;
  QObject context;
};

TEST_F(CombiApplyTest, APartSendsItsSoundInOrderOnItsOwnChannel) {
  Combi& c = CurrentCombi();
  c.Channel[0] = 16;
  c.Pan[0] = 10;
  c.Release[0] = 20;
  c.Reverb[0] = 30;
  c.Program[0] = 5;
  c.BankMsb[0] = 8;
  c.Portamento[0] = 0;
  c.Detune[0] = 70;
  c.Volume[0] = 50;
  c.CombiVolume = 127;
  Clear();
  ApplyCombi();
  EXPECT_THAT(OnChannel(16),
              ElementsAre("BF 0A 10", "BF 48 20", "BF 47 64", "BF 5B 30", "BF 5D 0", "BF 4A 64", "BF 49 64",
                          "BF 00 8", "BF 20 0", "CF 05", "BF 05 0", "BF 41 0", "BF 65 0", "BF 64 1",
                          "BF 06 70", "BF 07 63", "BF 7B 0"));
  const ChannelEntry& e = Channels().ChannelState[16];
  EXPECT_EQ(e.ChannelPan, 10);
  EXPECT_EQ(e.ChannelProgram, 5);
  EXPECT_EQ(e.FineTuning, 70);
  EXPECT_EQ(Channels().ChannelState[2].ChannelPan, 64);  // reset, its part is elsewhere
  EXPECT_EQ(shown, 1);
  // Every part sends, muted or not: channel 1's delay send comes with the rest.
  EXPECT_THAT(OnChannel(1), ::testing::Contains("B0 55 0"));
}

TEST_F(CombiApplyTest, PartVolumeScalesByMasterAndCombiVolume) {
  struct Case { int master, volume, combi, want; };
  for (const Case k : {Case{100, 100, 127, 127}, Case{100, 100, 0, 0}, Case{50, 100, 127, 63},
                       Case{100, 120, 127, 127}}) {
    Song().MasterMidiVolume = static_cast<uint8_t>(k.master);
    CurrentCombi().Volume[0] = static_cast<uint8_t>(k.volume);
    CurrentCombi().CombiVolume = static_cast<uint8_t>(k.combi);
    Clear();
    SendPartVolume(0);
    EXPECT_THAT(OnChannel(1), ElementsAre("B0 07 " + std::to_string(k.want))) << k.volume << " " << k.combi;
  }
}

TEST_F(CombiApplyTest, ChangingStaysInsideTheBank) {
  SetCombiName(CombiBank()[127], "Top");
  SetCombiName(CombiBank()[0], "Bottom");
  CurrentCombiNumber() = 127;
  COMBI_UP();
  EXPECT_EQ(CurrentCombiNumber(), 127);
  EXPECT_EQ(CurrentCombi().Name.substr(0, 3), "Top");
  EXPECT_EQ(shown, 1);  // applied again
  COMBI_CHANGE(0);
  COMBI_DOWN();
  EXPECT_EQ(CurrentCombiNumber(), 0);
  EXPECT_EQ(CurrentCombi().Name.substr(0, 6), "Bottom");
  Clear();
  COMBI_CHANGE(128);  // a stored byte past the bank
  COMBI_CHANGE(255);
  EXPECT_EQ(CurrentCombiNumber(), 0);
  EXPECT_TRUE(ports->Messages().empty());
  EXPECT_EQ(shown, 3);
}

TEST_F(CombiApplyTest, TheLaterOfTwoPartsOnOneChannelWinsAndAPartOnNoChannelSendsNothing) {
  Combi& c = CurrentCombi();
  c.Channel[1] = 1;
  c.Pan[0] = 10;
  c.Pan[1] = 99;
  c.Channel[2] = 0;
  c.Channel[3] = 3;  // parts 2-9 would otherwise sit on channels 3-10
  Clear();
  ApplyCombi();
  EXPECT_EQ(Channels().ChannelState[1].ChannelPan, 99);
  const auto ch1 = OnChannel(1);
  EXPECT_LT(std::find(ch1.begin(), ch1.end(), "B0 0A 10"), std::find(ch1.begin(), ch1.end(), "B0 0A 99"));
  const auto ch3 = OnChannel(3);
  EXPECT_EQ(std::count(ch3.begin(), ch3.end(), "B2 0A 64"), 1);  // part 3's, none of part 2's
}


// What is heard: the shipped bank's COMBIs played through the synth engine as the program
// starts it (reverb and delay types 0), a note held and let go.
class CombiSoundTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    saved = os::ProgramFolder();
    os::SetProgramFolder(TB_SOURCE_DIR);
    ASSERT_TRUE(LoadDefaultCombiBank());
    SetSynthOutput(&tse);
    Settings().SoundFonts = true;
    DeriveRoutingSettings();
    synth::SetTseStream(&stream);
  }
  void TearDown() override {
    synth::Tse_Stop_engine(0);
    synth::SetTseStream(nullptr);
    os::SetProgramFolder(saved);
    MidiEngineTest::TearDown();
  }
  // The sound of the COMBI with a short note (0.2 s), for 3.2 s from the note.
  std::vector<float> Played(const Combi& combi) {
    std::string soundSet;
    synth::Tse_Init_engine(0, 200, 100, 64, 1, 0, soundSet, "", "", -1, 0, 0, 0);
    SetSynthReverbType(0);
    SetSynthDelayType(0);
    CurrentCombi() = combi;
    ApplyCombi();
    const std::string path = folder.Path("combi.wav");
    EXPECT_TRUE(stream.OpenFile(path));
    stream.RenderFrames(4410);  // the COMBI's messages land before the note
    SendMidiShort(0x90, 72, 110, true);
    stream.RenderFrames(44100 / 5);
    SendMidiShort(0x80, 72, 0, true);
    stream.RenderFrames(3 * 44100);
    EXPECT_TRUE(stream.CloseFile());
    audio::WavData out;
    EXPECT_TRUE(audio::ReadWavFile(path, &out));
    return audio::Channel(out.samples, 2, 0);
  }
  // The level from `from` to `to` seconds after the note's start.
  static double Level(const std::vector<float>& left, double from, double to) {
    const auto at = [&](double t) { return left.begin() + long(std::min(size_t(44100 * t), left.size())); };
    return audio::Rms(std::vector<float>(at(from), at(to)));
  }
  synth::TseSynthOutput tse;
  audio::AudioStream stream;
  TempFolder folder;
  std::string saved;
};

TEST_F(CombiSoundTest, AShippedCombisSendsRingOnAfterTheNote) {
  // Pad & Bells: reverb and chorus (FluidSynth's) and a delay send on the synth's own delay
  // (type 0: 480 ms, half fed back). The room lifts the note's end; the echoes ring on where
  // the dry COMBI has long died away.
  const Combi shipped = CombiBank()[4];
  ASSERT_EQ(shipped.Name.substr(0, 11), "Pad & Bells");
  Combi dry = shipped;
  dry.Reverb.fill(0);
  dry.Chorus.fill(0);
  dry.DelaySend = 0;
  Combi delayOnly = dry, roomOnly = shipped;
  delayOnly.DelaySend = shipped.DelaySend;
  roomOnly.DelaySend = 0;
  const auto plain = Played(dry);
  ASSERT_GT(Level(plain, 0, 0.2), 1e-3);  // the note sounds
  struct Case { const char* what; Combi combi; double from, to, factor; };
  for (const Case& c : {Case{"all its effects", shipped, 1.2, 1.7, 4}, Case{"its delay", delayOnly, 1.2, 1.7, 4},
                        Case{"its reverb and chorus", roomOnly, 0.5, 0.8, 1.25}}) {
    const double wet = Level(Played(c.combi), c.from, c.to), none = Level(plain, c.from, c.to);
    EXPECT_GT(wet, c.factor * none) << c.what << ": " << wet << " against " << none;
  }
}

}  // namespace
}  // namespace tb::testing
