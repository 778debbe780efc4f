/*
 * Works the tuner window through keys, picture clicks and its handlers, then checks what comes out
 * at three places: the MIDI messages on channel 4, the stored settings and the pitch of rendered
 * sound. The fixture writes known settings before a test builds its window, and tests that need
 * other values change them before that point too. The last test swaps the fake synth for a real
 * FluidSynth renderer and puts the fake back at its end.
 */
#include "sound/view/tuner_w.h"

#include <gtest/gtest.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "midi/midi_test_fakes.h"
#include "platform/audio/signal_measures.h"
#include "platform/synth/fluid_renderer.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class TunerWTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Settings().TSUST = 20;
    Settings().TDYN = 110;
    Settings().TTRANS = 0;
    Settings().TPATCH = 24;
  }
  // The messages of channel 4 only, without the port.
  std::vector<std::string> Channel4() const {
    std::vector<std::string> out;
    // Index 3 is the low digit of the status byte, which counts channels from zero, so '3' selects
    // channel 4. Cutting two characters leaves the bare bytes, such as "93 28 6E".
    for (const std::string& m : Sent())
      if (m.size() > 3 && m[3] == '3') out.push_back(m.substr(2));
    return out;
  }
};

TEST_F(TunerWTest, AStringPlaysOnChannelFourAndEndsAfterItsSustain) {
  Settings().TSUST = 1;  // a tenth of a second
  TunerW w;
  QTest::keyClick(&w, Qt::Key_6);
  EXPECT_TRUE(w.ShapeNote[5]->isVisibleTo(&w));
  std::vector<std::string> played = Channel4();
  ASSERT_EQ(played.size(), 10u);  // the six note-offs first
  // After the note-offs come bank select high and low, program 24 (hex 18), then low E, note 40
  // (hex 28), at velocity 110 (hex 6E).
  EXPECT_EQ(std::vector<std::string>(played.begin() + 6, played.end()),
            (std::vector<std::string>{"B3 00 00", "B3 20 00", "C3 18", "93 28 6E"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Channel4().size() == 11u; }, 30000));
  EXPECT_EQ(Channel4().back(), "93 28 00");
  EXPECT_FALSE(w.ShapeNote[5]->isVisibleTo(&w));
}

TEST_F(TunerWTest, TheTranspositionAndThePicturesRowsChooseTheNote) {
  Settings().TTRANS = -2;
  Settings().TSUST = 0;  // the note-off follows at once
  TunerW w;
  EXPECT_EQ(w.LabelTransp->text(), "-2");
  EXPECT_EQ(w.LabelSust->text(), "0 s");
  struct Case { int y; int note; };
  // The picture's rows span 550 to 3750 twips, both ends included. The top row is low E, 40 - 2 =
  // 38, the bottom one high E, 64 - 2 = 62, and 1100 falls in the A row, 45 - 2 = 43.
  for (const Case c : {Case{549, -1}, Case{3751, -1}, Case{550, 38}, Case{3750, 62}, Case{1100, 43}}) {
    Clear();
    w.Image1_MouseDown(c.y);
    const auto played = Channel4();
    if (c.note < 0) {
      EXPECT_TRUE(played.empty()) << c.y;
      continue;
    }
    // Six note-offs, four messages that start the note, and its own note-off at index 10.
    ASSERT_EQ(played.size(), 11u) << c.y;
    char on[16], off[16];
    std::snprintf(on, sizeof on, "93 %02X 6E", c.note);
    std::snprintf(off, sizeof off, "93 %02X 00", c.note);
    EXPECT_EQ(played[9], on) << c.y;
    EXPECT_EQ(played[10], off) << c.y;
  }
}

TEST_F(TunerWTest, EscSilencesEveryStringAndClosingStopsTheSustain) {
  TunerW w;
  w.show();
  QTest::keyClick(&w, Qt::Key_1);
  // Drops the messages of the note just played, so that what remains comes from Escape alone.
  Clear();
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(Channel4(), (std::vector<std::string>{"93 40 00", "93 3B 00", "93 37 00", "93 32 00", "93 2D 00",
                                                   "93 28 00"}));
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.sustainTimer.isActive());
  EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(TunerWTest, OkStoresTheChoicesAndCancelDoesNot) {
  {
    TunerW w;
    w.SliderTr->setPos(3);
    w.TunerDyn->setPos(90);
    w.ComboSound->setListIndex(79);
    w.CmdAnnulla_Click();
  }
  EXPECT_EQ(Settings().TPATCH, 24);
  TunerW w;
  w.SliderTr->setPos(3);
  w.SliderTr_Scroll(3);
  EXPECT_EQ(w.StringNote(0), 67);
  w.TunerSust->setPos(45);
  w.TunerSust_Scroll(45);
  w.ComboSound->setListIndex(79);
  w.CmdOk_Click();
  EXPECT_EQ(Settings().TTRANS, 3);
  EXPECT_EQ(Settings().TSUST, 45);
  EXPECT_EQ(Settings().TPATCH, 79);
  TunerW again;
  EXPECT_EQ(again.ComboSound->ListIndex(), 79);
  // The setting counts tenths of a second, so 45 shows as 4.5 with the locale's decimal sign.
  EXPECT_EQ(again.LabelSust->text(), QLocale().toString(4.5) + " s");
}

TEST_F(TunerWTest, TheWindowLooksAsItShould) {
  TunerW w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/tuner_w.png", &why)) << why;
}

// The synth that the messages reach: FluidSynth, rendered on demand.
class FluidSynthOutput : public MessagesOnlySynth {
 public:
  FluidSynthOutput() { started = renderer.Start({}, 64); }
  void SendData(int, uint8_t s, uint8_t d1, uint8_t d2) override {
    // A program change carries one data byte, so d2 is left out of its length.
    const uint8_t bytes[3] = {s, d1, d2};
    renderer.SendMidi(bytes, (s & 0xF0) == 0xC0 ? 2 : 3);
  }
  std::vector<float> Render(double seconds) {
    std::vector<float> out, block(2 * 512);
    // Whole blocks are rendered, so the length rounds up: 0.9 s is 39690 frames and gives 78
    // blocks, 39936 frames.
    for (size_t done = 0; done < size_t(seconds * 44100); done += 512) {
      std::fill(block.begin(), block.end(), 0.0f);
      renderer.Render(block.data(), 512);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }
  synth::FluidRenderer renderer;
  bool started = false;
};

TEST_F(TunerWTest, TheStringsSoundAtTheirPitchesAndEachTranspositionAtItsOffset) {
  FluidSynthOutput fluid;
  ASSERT_TRUE(fluid.started);
  SetSynthOutput(&fluid);
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  Settings().TPATCH = 79;  // an ocarina: a near-sine tone
  // Ten seconds, far longer than the 0.9 s rendered, so no note ends while it is measured.
  Settings().TSUST = 100;
  TunerW w;
  struct Case { int string, transpose; double hz; };
  for (const Case c : {Case{1, 0, 329.63}, Case{2, 0, 246.94}, Case{3, 0, 196.00}, Case{4, 0, 146.83},
                       Case{5, 0, 110.00}, Case{6, 0, 82.41}, Case{1, -12, 164.81}, Case{5, 7, 164.81},
                       Case{6, 12, 164.81}}) {
    w.SliderTr->setPos(c.transpose);
    w.SliderTr_Scroll(int16_t(c.transpose));
    w.PlayString(c.string);
    const auto out = fluid.Render(0.9);
    // One percent is well below a semitone, which is about six, so a note one step off fails.
    EXPECT_NEAR(audio::Pitch(audio::Channel(out, 2, 0, 13000, 39000), 44100), c.hz, c.hz * 0.01)
        << c.string << " " << c.transpose;
    w.AllStop_Click();
    // Lets the released note fade before the next case is measured.
    fluid.Render(0.3);
  }
  // The fixture's synth returns before the local one is destroyed.
  SetSynthOutput(synth.get());
}

}  // namespace
}  // namespace tb::testing
