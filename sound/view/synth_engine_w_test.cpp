/*
 * Checks the synth settings window by the traces it leaves: calls logged by a recording fake of
 * the synth library, stored settings, message boxes and hook counters. The settings are written
 * before the window is built, because its controls take their state in the constructor; handlers
 * are then called directly or set off by changing a list or clicking a box. Many log comparisons
 * are exact, so an extra, missing or reordered call fails them too. Two helpers go further: one
 * passes the tuning to a real FluidSynth renderer and measures the pitch, the other serves a sound
 * pack from a local HTTP server.
 */
#include "sound/view/synth_engine_w.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "audio/synth_engine.h"
#include "audio/synth_messages.h"
#include "cmake/reference_image.h"
#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "midi/play_stop.h"
#include "core/file_helpers.h"
#include "platform/audio/signal_measures.h"
#include "platform/net/local_test_server.h"
#include "platform/synth/fluid_renderer.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "texts/language_loading.h"

namespace tb::testing {
namespace {

// The hooks and the library pointer refer to members of this fixture, so a window has to be gone
// before the fixture is; the tests keep theirs as locals of the test body.
class SynthEngineWTest : public MidiEngineTest {
 protected:
  // The log is emptied after the bands are set up, so that whatever the setup sends cannot appear
  // in the exact call lists that the tests compare.
  void SetUp() override {
    MidiEngineTest::SetUp();
    player.Register();
    synth::SetTseLibrary(&tse);
    SetupSynthEqBands();
    tse.log.calls.clear();
    hooks.applyOptions = [this] { ++applied; };
    hooks.showMainSends = [this] { ++mainSendsShown; };
  }
  // The recorder is a member that dies with the fixture, so the global library pointer is reset
  // here, before the base class takes its own part down.
  void TearDown() override {
    synth::SetTseLibrary(nullptr);
    MidiEngineTest::TearDown();
  }
  // What the window told the synth library, without the reverb sends of its opening.
  std::vector<std::string> Told() const {
    // rfind with position 0 is a prefix test. The bracket belongs to the prefix, so
    // "RevSend(200,90)" is dropped while "RevSendEx(" calls stay in the result.
    std::vector<std::string> out;
    for (const std::string& c : tse.log.calls)
      if (c.rfind("RevSend(", 0) != 0) out.push_back(c);
    return out;
  }
  PlayerFakes player;
  RecordingTse tse;
  RecordingDialogBox box;
  SynthEngineHooks hooks;
  int applied = 0, mainSendsShown = 0;
};

// Opening gives two sends, not one: reverb 200 goes out while the chorus is still 0, then the
// chorus follows with 90.
TEST_F(SynthEngineWTest, OpeningSendsTheStoredSendsAndCancelStoresNothing) {
  Settings().revlev = 200;
  Settings().cholev = 90;
  Settings().CustomEff = true;
  QWidget main;
  {
    SynthEngineW w(hooks, &main);
    EXPECT_EQ(tse.log.calls, (std::vector<std::string>{"RevSend(200,0)", "RevSend(200,90)"}));
    EXPECT_TRUE(Ui().SideWindowOpenFlag);
    EXPECT_FALSE(main.updatesEnabled());
    EXPECT_FALSE(w.CheckCustEFF->isChecked());
    // The last logged call is what counts next, so it makes no difference how many sends setPos
    // itself may cause.
    w.SoundFCho->setPos(300);
    w.SoundFCho_Scroll(300);  // heard at once, stored only by OK
    EXPECT_EQ(tse.log.calls.back(), "RevSend(200,300)");
    w.CMDAnnulla_Click();
    EXPECT_EQ(mainSendsShown, 1);
    EXPECT_FALSE(Ui().SideWindowOpenFlag);
    EXPECT_TRUE(main.updatesEnabled());
  }
  // Still 1 after the destructor: leaving by Cancel and then destroying the window must do the
  // closing work once.
  EXPECT_EQ(mainSendsShown, 1);
  // The box opened unticked, so a Cancel that wrote the controls back would have turned this
  // stored flag off.
  EXPECT_TRUE(Settings().CustomEff);
  EXPECT_EQ(Settings().cholev, 90);
  EXPECT_TRUE(Told().empty());
}

// Runs the same steps with three equaliser bands and with none. With 3 bands the sliders open on
// the stored 5, 6, 7 and OK stores the preset's -70, 20, -40. With 0 bands they open on 0, the
// preset still moves them, but OK leaves 5, 6, 7 stored.
TEST_F(SynthEngineWTest, OkStoresAndSendsTheWindowsValues) {
  struct Case { uint8_t bands; std::array<int16_t, 3> stored; };
  for (const Case c : {Case{3, {-70, 20, -40}}, Case{0, {5, 6, 7}}}) {
    tse.log.calls.clear();
    SynthEqBands().count = c.bands;
    Settings().tsepoly = 48;
    Settings().CustomEff = true;
    // With this flag off, OK would also send the calls that clear the effects of the channels, and
    // the exact list below would not match.
    Settings().mfxExtra = true;
    Settings().TSEeq = {5, 6, 7};
    // Set beforehand so that finding it cleared after OK proves that a save took place.
    Settings().SettingsChanged = true;
    SynthEngineW w(hooks);
    EXPECT_EQ(w.ComboPoly->Text(), "48 notes");
    EXPECT_EQ(w.SliderEqu[0]->Pos(), c.bands ? 5 : 0);
    w.ComboEqPreset->setListIndex(12);  // "Radio Simulator", the equaliser off: not sent
    EXPECT_EQ(w.SliderEqu[0]->Pos(), -70);
    EXPECT_EQ(w.SliderEqu[2]->Pos(), -40);
    w.ComboEffDrums->setListIndex(0);
    w.cmdOK_Click();
    EXPECT_EQ(Told(), (std::vector<std::string>{"Poly(48)", "EffMode(0)"}));
    EXPECT_EQ(Settings().tsepoly, 48);
    EXPECT_FALSE(Settings().CustomEff);
    EXPECT_EQ(Settings().drmeffmode, 0);
    EXPECT_EQ(Settings().TSEeq[0], c.stored[0]);
    EXPECT_EQ(Settings().TSEeq[1], c.stored[1]);
    EXPECT_EQ(Settings().TSEeq[2], c.stored[2]);
    EXPECT_FALSE(Settings().SettingsChanged);  // the options were saved
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
}

// Sixteen calls per effect means one for each MIDI channel. The compressor count has to be 0
// because TseComp is on; the other three effects are cleared regardless of it.
TEST_F(SynthEngineWTest, WithoutExtraEffectsOkClearsEveryChannelsEffects) {
  Settings().mfxExtra = false;
  Settings().tseEnchhold = false;
  Settings().TseComp = true;  // the master compressor keeps the channels' own
  SynthEngineW w(hooks);
  w.cmdOK_Click();
  EXPECT_EQ(tse.log.CountPrefix("DistCH("), 16);
  EXPECT_EQ(tse.log.CountPrefix("PhaserCH("), 16);
  // The last channel appears as 16, so these calls number channels from 1, and 0 is the value that
  // switches the effect off.
  EXPECT_TRUE(tse.log.Has("PhaserCH(16,0)"));
  EXPECT_EQ(tse.log.CountPrefix("CompressorCH("), 0);
  EXPECT_EQ(tse.log.CountPrefix("FilterCH("), 16);
}

// OK is not pressed anywhere here: the settings are read straight after each choice, and the three
// logged calls show that opening the window sent no tuning of its own.
TEST_F(SynthEngineWTest, TuningPresetsAndTheReverbTypeAreAppliedAtOnce) {
  SynthEngineW w(hooks);
  w.ButtonTunePreset_Click(1);
  EXPECT_EQ(w.ComboTuning->Text(), "-32");
  EXPECT_EQ(Settings().MIDISYNTHCHRD, -32);
  w.ButtonTunePreset_Click(0);
  EXPECT_EQ(Settings().MIDISYNTHCHRD, 0);
  w.ComboRevType->setListIndex(9);  // "Church"
  // The reverb type is kept in this field as the plain list index.
  EXPECT_EQ(Settings().BaseMtkVol2, 9);
  const auto told = Told();
  // An ASSERT, since the lines below index the list and would read past its end if a call were
  // missing.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], "Tune(-32)");
  EXPECT_EQ(told[1], "Tune(0)");
  EXPECT_EQ(told[2].rfind("RevSendEx(", 0), 0u);
}

// Preset 0 leaves the sliders on the stored 10, -10, 30 and sends them as they are. Preset 5 puts
// 25, 0, 0 on them. Moving one slider afterwards sends the three bands together, hence 25, 44, 0.
TEST_F(SynthEngineWTest, EqualiserPresetsReachTheEngineOnlyWhileItIsOn) {
  Settings().TSEeqon = true;
  Settings().TSEeq = {10, -10, 30};
  SynthEngineW w(hooks);
  w.ComboEqPreset->setListIndex(0);  // moves nothing, sends the bands again
  w.ComboEqPreset->setListIndex(5);  // "Full Bass"
  w.SliderEqu[1]->setPos(44);
  w.SliderEqu_Scroll();
  EXPECT_EQ(Told(), (std::vector<std::string>{"SetEq(10,-10,30)", "SetEq(25,0,0)", "SetEq(25,44,0)"}));
}

TEST_F(SynthEngineWTest, CompressorAndEnhancerSlidersStoreAtOnce) {
  Settings().TseComp = false;
  Settings().tseEnchhold = false;
  Settings().tseegn = 4;
  Settings().tseeqfn = 93;
  Settings().tseeampl = 12;
  Settings().TSECThold = -30;
  SynthEngineW w(hooks);
  // The expected texts follow position cubed, divided by 100 and cut to a whole number: 93 gives
  // 804357 / 100 = 8043, 110 gives 13310 and 15 gives 33.
  EXPECT_EQ(w.LabelEnh[1]->text(), "8043");  // the stored 93
  w.TSECSl_Scroll(2, 20);
  EXPECT_FLOAT_EQ(Settings().TSECRatio, 4.0f);
  EXPECT_TRUE(Told().empty());  // the compressor is off
  // Written to the settings and not through the window's box, so this also shows that the slider
  // handler goes by the stored flag at the time of the scroll.
  Settings().TseComp = true;
  w.TSECSl_Scroll(0, -5);
  w.TSEENSl_Scroll(1, 110);
  EXPECT_EQ(w.LabelEnh[1]->text(), "13310");
  w.TSEENSl_Scroll(1, 15);
  EXPECT_EQ(w.LabelEnh[1]->text(), "33");
  // A send carries the whole parameter set, not just the moved slider: -5 is new, -30 is the
  // stored threshold, and the ratio 4 comes from the earlier scroll that was stored but not sent.
  // Likewise 4 and 12 are the stored tseegn and tseeampl.
  EXPECT_EQ(Told(), (std::vector<std::string>{"Compressor(-1,-5,-30,4)", "ParamEq(0,13310,4,12)",
                                              "ParamEq(0,33,4,12)"}));
  // The setting keeps the slider position 15; the derived 33 goes to the label and the library.
  EXPECT_FLOAT_EQ(Settings().tseeqfn, 15.0f);
}

TEST_F(SynthEngineWTest, WithoutTheExtraPackItsControlsStayHiddenAndOkTurnsItOn) {
  Settings().nimbusoff = true;
  SynthEngineW w(hooks);
  // Qt reports a control as not visible while its window is hidden, so without this call the two
  // checks below would pass whatever the window did.
  w.show();
  EXPECT_FALSE(w.CheckTseNimbusDisabled->isVisible());
  EXPECT_FALSE(w.ButtonNimbusPackVer->isVisible());
  for (QCheckBox* locked : {w.CheckMFXDelay, w.CheckExtraMFX, w.CheckAUTOMFX, w.CheckEnhancer, w.CheckTseComp,
                            w.CheckTseLight, w.CheckEqualizer})
    EXPECT_FALSE(locked->isEnabled());
  w.cmdOK_Click();
  EXPECT_FALSE(Settings().nimbusoff);
}

// The first window answers No: the box stays ticked, nothing restarts, and OK merely stores the
// choice. The second answers Yes, which stops the song, stores the setting, calls the hook and
// accepts the dialog without OK being pressed.
TEST_F(SynthEngineWTest, TurningThePackOffAsksBeforeTheEngineStartsAgain) {
  AudioRun().ExtraPackInstalled = true;
  box.answer = 2;  // No
  {
    SynthEngineW w(hooks);
    w.CheckTseNimbusDisabled->click();
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].text, "Re-initialize TSE now ? \r\nThe audio-midi stream will be terminated.");
    EXPECT_EQ(box.calls[0].title, "Warning!");
    EXPECT_TRUE(w.CheckTseNimbusDisabled->isChecked());
    EXPECT_EQ(applied, 0);
    w.cmdOK_Click();
    EXPECT_TRUE(Settings().nimbusoff);
    EXPECT_FALSE(OptionsChangeFlags().settingsChanged);
  }
  box.answer = 1;
  // Cleared so that a true value afterwards can come from this click and not from an earlier stop.
  TransportFlags().JustStopped = false;
  // The first window left nimbusoff stored as true, so this one opens ticked and the same click
  // now unticks it.
  SynthEngineW w(hooks);
  w.CheckTseNimbusDisabled->click();
  EXPECT_TRUE(TransportFlags().JustStopped);  // the song was stopped
  EXPECT_FALSE(Settings().nimbusoff);
  EXPECT_TRUE(OptionsChangeFlags().settingsChanged);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The library's fine tuning reaching FluidSynth, rendered on demand.
class TuningFluidSynth : public RecordingTse {
 public:
  // A constructor cannot use ASSERT, so the outcome of the start is kept for the test to check
  // before it plays anything.
  TuningFluidSynth() { started = renderer.Start({}, 64); }
  void Tse_Set_FineTuning(int cents) override { renderer.SetFineTuning(cents); }
  // Plays one note on the first MIDI channel, renders it to memory and returns its measured
  // frequency in Hz.
  double NotePitch(uint8_t note) {
    const uint8_t on[3] = {0x90, note, 100}, off[3] = {0x80, note, 0};
    renderer.SendMidi(on, 3);
    std::vector<float> out, block(2 * 512);
    // 0.8 s is 35280 frames; rounded up to blocks of 512 that makes 69 blocks or 35328 frames,
    // enough for the 30000 named in the measurement.
    for (size_t done = 0; done < size_t(0.8 * 44100); done += 512) {
      // Each block starts silent, so no samples of the block before can remain in it. It holds
      // 1024 floats because left and right are interleaved.
      std::fill(block.begin(), block.end(), 0.0f);
      renderer.Render(block.data(), 512);
      out.insert(out.end(), block.begin(), block.end());
    }
    renderer.SendMidi(off, 3);
    return audio::Pitch(audio::Channel(out, 2, 0, 13000, 30000), 44100);
  }
  synth::FluidRenderer renderer;
  bool started = false;
};

// The presets differ by 32 cents, about 8.1 Hz at A4, so a tolerance of 1 Hz clearly tells a tuned
// note from an untuned one.
TEST_F(SynthEngineWTest, TheTuningPresetsAreHeardAtOnce) {
  TuningFluidSynth fluid;
  ASSERT_TRUE(fluid.started);
  synth::SetTseLibrary(&fluid);
  const uint8_t ocarina[2] = {0xC0, 79};  // a near-sine tone
  fluid.renderer.SendMidi(ocarina, 2);
  // Declared after the renderer and so destroyed before it, while the library pointer still refers
  // to a living object.
  SynthEngineW w(hooks);
  w.ButtonTunePreset_Click(1);
  EXPECT_NEAR(fluid.NotePitch(69), 440.0 * std::pow(2.0, -32.0 / 1200), 1.0);  // 431.9 Hz
  w.ButtonTunePreset_Click(0);
  EXPECT_NEAR(fluid.NotePitch(69), 440.0, 1.0);
}

// The vendor's service on 127.0.0.1 with the current pack.
class PackCheckTest : public SynthEngineWTest {
 protected:
  void SetUp() override {
    SynthEngineWTest::SetUp();
    Paths().UserFolderPath = user.path();
    Paths().TempFolderPath = tmp.path();
    AudioRun().ExtraPackInstalled = true;
    Settings().nimbusoff = true;
    // Both handlers read the members when a request arrives, so a test may change the served pack
    // after this setup.
    service.server.Get("/get_md5_from_file.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(digest, "text/plain");
    });
    service.server.Get("/H_dataNimbus.tsf2", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(pack, "application/octet-stream");
    });
    service.Start();
    Settings().OnlineAddresses.ExtraPackServer = service.Url("/");
  }
  TempFolder user{"tb_pack_user"}, tmp{"tb_pack_tmp"};
  net::testing::LocalTestServer service;
  // Must stay declared above the digest, which is computed from it during member initialisation.
  std::string pack = net::testing::Pattern(50000);
  std::string digest = fmdhash().HashBytes(std::vector<uint8_t>(pack.begin(), pack.end()));
};

TEST_F(PackCheckTest, AnEqualPackOrNoServiceHasNoUpdate) {
  user.Write("H_dataNimbus.tsf2", pack);
  // The second address is a port on which nobody listens, so the check fails to connect; the user
  // gets the same message as for an equal pack.
  for (const std::string& server : {service.Url("/"), "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/"}) {
    box.calls.clear();
    Settings().OnlineAddresses.ExtraPackServer = server;
    SynthEngineW w(hooks);
    w.ButtonNimbusPackVer_Click();
    ASSERT_EQ(box.calls.size(), 1u) << server;
    EXPECT_EQ(box.calls[0].text, "No updates currently available. Please try again later");
    EXPECT_EQ(box.calls[0].title, "Info");
    EXPECT_EQ(applied, 0);
  }
}

// The old file's digest differs from the served one, which leads to the question. One box in all
// means that the restart after the download is not asked about separately.
TEST_F(PackCheckTest, ANewPackIsVerifiedRenamedAndTheEngineStartsAgain) {
  user.Write("H_dataNimbus.tsf2", "the old pack");
  box.answer = 1;
  SynthEngineW w(hooks);
  w.ButtonNimbusPackVer_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "An update of the NIMBUS sound pack is available. Download the update now?");
  EXPECT_EQ(user.Read("H_dataNimbus.tsf2"), pack);
  EXPECT_FALSE(w.CheckTseNimbusDisabled->isChecked());  // the new pack's sounds are used
  EXPECT_FALSE(Settings().nimbusoff);
  EXPECT_EQ(applied, 1);
  // The download passes through the temp folder, and nothing of it may remain there.
  EXPECT_EQ(tmp.EntryCount(), 0u);
}

TEST_F(PackCheckTest, ABrokenDownloadKeepsTheOldPackAndSaysSo) {
  // The digest was taken from the full 50000 bytes and is still served, so the downloaded file
  // cannot match it.
  pack = "cut short";
  box.answer = 1;
  SynthEngineW w(hooks);
  w.ButtonNimbusPackVer_Click();  // a missing pack counts as an update
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].title, "Error!");
  // The user folder had no pack to begin with; a file here would mean that the unverified download
  // had been put in place.
  EXPECT_FALSE(FileExists(user.Path("H_dataNimbus.tsf2")));
  EXPECT_TRUE(w.CheckTseNimbusDisabled->isChecked());
  EXPECT_EQ(applied, 0);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(SynthEngineWTest, TheWindowIsDrawnWithThePackInstalled) {
  // These values come before the constructor because the controls take their state there; setting
  // them later could leave the picture unchanged.
  AudioRun().ExtraPackInstalled = true;
  SynthEngine().ExtraPackVersion = "1.10";
  Settings().TseComp = true;
  SynthEngineW w(hooks);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/synth_engine_w.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
