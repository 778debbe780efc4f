/*
 * Drives the real panel through its public handlers and checks three results: label texts, the
 * current COMBI, and the MIDI messages recorded by the base fixture. A test shows the panel,
 * clears the recorded messages where it is going to count or compare them, acts, and then looks.
 * Periodic refreshes are called by hand, so nothing depends on elapsed time. Some tests also
 * compare a screenshot with a stored picture.
 */
#include "sound/view/tamboro_digital_piano.h"

#include <gmock/gmock.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "midi/midi_test_fakes.h"
#include "sound/piano/combi.h"
#include "sound/piano/combi_apply.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

// The engine state behind Ui(), Song() and CurrentCombiNumber() outlives a panel, so the fixture
// sets what the tests rely on and clears the window flags afterwards.
class PianoPanelTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Ui().MainWindowLoaded = true;
    Song().MasterMidiVolume = 100;
    CurrentCombiNumber() = 0;
  }
  void TearDown() override {
    Ui().MainWindowLoaded = false;
    // A panel destroyed while visible never reaches its own hideEvent, so the flag could otherwise
    // stay set for the next test.
    Ui().PianoPanelShown = false;
    MidiEngineTest::TearDown();
  }
  void Show(TamboroDigitalPiano& w) {
    w.show();
    // An ASSERT in a helper leaves only the helper, so the calling test would still go on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.StatusTimer->stop();  // the test ticks
    w.StatusTimer_Timer();
  }
  void Picture(TamboroDigitalPiano& w, const char* name) {
    std::string why;
    EXPECT_TRUE(MatchesReference(w.grab().toImage(), std::string("sound/view/testdata/") + name, &why)) << why;
  }
  RecordingDialogBox box;
};

TEST_F(PianoPanelTest, TheFirstShowPlaysTheDefaultBanksFirstCombiAndRoutesTheKeyboard) {
  TamboroDigitalPiano w;
  Show(w);
  EXPECT_TRUE(Ui().PianoPanelShown);
  EXPECT_EQ(w.lblName->text(), "Grand Piano");
  EXPECT_EQ(w.lblNum->text(), "000");
  EXPECT_EQ(w.ComboChIn->ListCount(), 17);
  EXPECT_EQ(w.DPkeyTo[0]->ListCount(), 128);
  EXPECT_EQ(w.DPkeyFrom[0]->Text(), "(C -1)");
  EXPECT_EQ(w.DPvelTo[3]->ListCount(), 127);
  EXPECT_EQ(w.ComboDwPresets->ListCount(), 44);
  EXPECT_EQ(w.ChVol[0]->text(), "127");
  EXPECT_FALSE(PianoPartSettings(Ui().PianoParts[0]).PartOff);
  EXPECT_TRUE(PianoPartSettings(Ui().PianoParts[1]).PartOff);
  Picture(w, "piano_panel_synth.png");
  // Drops what the show sent, so that the count below covers the hide alone.
  Clear();
  w.hide();
  EXPECT_FALSE(Ui().PianoPanelShown);
  EXPECT_EQ(Sent().size(), 16u);  // all notes off on every channel
}

TEST_F(PianoPanelTest, AnOrganCombiShowsItsDrawbarsAndARegistrationSetsThem) {
  TamboroDigitalPiano w;
  Show(w);
  COMBI_CHANGE(8);  // "Full Organ"
  EXPECT_FALSE(w.FrameSynth->isVisibleTo(&w));
  EXPECT_TRUE(w.FrameOrgan->isVisibleTo(&w));
  EXPECT_EQ(w.ButtonMode[1]->Value(), 1);
  // One drawbar step is worth 5 in volume: 8 - 30 / 5 = 2.
  EXPECT_EQ(w.SliderDwb[0]->Pos(), 2);   // volume 30
  EXPECT_EQ(w.SliderDwb[9]->Pos(), 36);  // percussion volume 64
  Picture(w, "piano_panel_organ.png");
  // Selecting the row raises Click by itself, so the preset is applied without calling its
  // handler.
  w.ComboDwPresets->setListIndex(1);  // "Accompaniment Flute 8' I"
  std::array<int, 9> sliders{}, volumes{};
  for (int i = 0; i < 9; ++i) {
    sliders[i] = w.SliderDwb[i]->Pos();
    volumes[i] = CurrentCombi().Volume[i];
  }
  // The fourth drawbar shows the pairing: slider 4 gives (8 - 4) * 5 = 20 in the volumes below.
  EXPECT_EQ(sliders, (std::array<int, 9>{8, 8, 0, 4, 2, 8, 8, 8, 8}));
  EXPECT_EQ(volumes, (std::array<int, 9>{0, 0, 40, 20, 30, 0, 0, 0, 0}));
  EXPECT_EQ(w.ComboDwPresets->ListIndex(), 1);
  w.SliderDwb[3]->setPos(5);
  w.SliderDwb_Scroll(3);  // by hand: a custom registration
  EXPECT_EQ(w.ComboDwPresets->ListIndex(), 0);
}

TEST_F(PianoPanelTest, LabelsStepTheirValuesWithinBoundsAndSendThem) {
  TamboroDigitalPiano w;
  Show(w);
  using L = TamboroDigitalPiano::PartLabel;
  Channels().ChannelState[1].ChannelPan = 127;
  Clear();
  w.ControllerLabel_MouseUp(L::Pan, 0, 1);
  w.ControllerLabel_MouseUp(L::Cut, 0, 4);
  Channels().ChannelState[1].PortamentoTime = 1;
  w.ControllerLabel_MouseUp(L::Ptm, 0, 2);
  // Pan is already at its top of 127 and is sent again unchanged. Portamento time falling from 1
  // to 0 adds a second message, controller 0x41 with 0, which turns portamento off.
  EXPECT_THAT(Sent(), ElementsAre("0:B0 0A 7F", "0:B0 4A 40", "0:B0 05 00", "0:B0 41 00"));
  w.StatusTimer_Timer();
  EXPECT_EQ(w.PartLabels[0][0]->text(), "127");
  // Forty steps are more than the range allows: the label stops at 36, stored with an offset of 64
  // as 100.
  for (int i = 0; i < 40; ++i) w.DPTranspose_MouseUp(0, 1);
  EXPECT_EQ(w.DPTranspose[0]->text(), "36");
  w.StatusTimer_Timer();
  EXPECT_EQ(CurrentCombi().Transpose[0], 100);
  EXPECT_EQ(PianoPartSettings(Ui().PianoParts[0]).KeyShift, 100);
  Song().MasterMidiVolume = 99;
  CurrentCombi().Volume[0] = 101;
  Channels().ChannelState[1].ChannelVolume = 101;
  w.ChVol[0]->setText(QString::number(PartVolumeLabel(0)));  // 126: below the top, so it steps
  w.ChVol_MouseUp(0, 1);
  EXPECT_EQ(CurrentCombi().Volume[0], 102);
  // One step of the stored volume can move the label by two, here from 126 to 128, and the label
  // may pass 127.
  EXPECT_EQ(w.ChVol[0]->text(), "128");
}

TEST_F(PianoPanelTest, CopyTakesOnlyWholeSlotsOneToOneHundredTwentySeven) {
  TamboroDigitalPiano w;
  Show(w);
  struct Case { std::string typed; std::string shown; };
  // Covers a good slot, the numbers just outside both ends, empty text, trailing letters and a
  // decimal.
  for (const Case& k : {Case{"5", "Copied in 005"}, Case{"0", "Cancelled or Position non valid"},
                        Case{"", "Cancelled or Position non valid"}, Case{"128", "Cancelled or Position non valid"},
                        Case{"7x", "Cancelled or Position non valid"}, Case{"12.5", "Cancelled or Position non valid"}}) {
    box.calls.clear();
    box.typed = k.typed;
    w.ButtonCopy_Click();
    // The first call is the prompt and the second the message that answers it.
    ASSERT_EQ(box.calls.size(), 2u) << k.typed;
    EXPECT_EQ(box.calls[1].text, k.shown);
  }
  EXPECT_EQ(CombiBank()[5], CurrentCombi());
  // Copying doesn't switch to the target slot.
  EXPECT_EQ(w.lblNum->text(), "000");
}

TEST_F(PianoPanelTest, APartInEdit) {
  TamboroDigitalPiano w;
  Show(w);
  COMBI_CHANGE(2);  // "Bass / Piano"
  w.StatusTimer_Timer();
  // A real mouse click, so it passes through the event filter on the name label.
  QTest::mouseClick(w.PCNG[1], Qt::LeftButton);
  Picture(w, "piano_panel_part_in_edit.png");
}

// On the main window, black with the system's dark text, the panel's captions stay readable:
// each caption's drawn text stands far apart from the panel behind it.
TEST_F(PianoPanelTest, TheCaptionsReadLightOnTheDarkPanelOverABlackWindow) {
  QWidget host;
  PaintLikeTheMainWindow(host);
  host.resize(800, 300);
  // The host owns the panel and deletes it, so the test must not.
  auto* w = new TamboroDigitalPiano(&host);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  w->show();
  w->StatusTimer->stop();
  const QImage shot = w->grab().toImage();
  int checked = 0;
  for (QLabel* caption : w->FrameSynth->findChildren<QLabel*>()) {
    const QString text = caption->text();
    if (text != "Voice Name" && text != "Midi Out" && text != "KeyRange" && text != "DynRange" && !text.startsWith("Vol "))
      continue;
    // The caption's position is relative to its frame while the picture is of the whole panel,
    // hence mapTo.
    EXPECT_GT(GreySpread(shot, QRect(caption->mapTo(w, QPoint(0, 0)), caption->size())), 128) << text.toStdString();
    ++checked;
  }
  // Guards the loop: if a caption's text changed, it would be skipped without any check.
  EXPECT_EQ(checked, 5);
  Clear();
}

}  // namespace
}  // namespace tb::testing
