/*
 * Checks the synth's start, stop, resets and messages, mostly by comparing the calls that fakes
 * write to a log as text. The fixture supplies the fake audio control, library and dialogs, and
 * this file adds a fake host for the MIDI side. Many expectations concern the order of calls, so
 * they compare positions in the log or whole lists. The live tests further down use the real audio
 * control and FluidSynth on a null output, and the last one plays a song while another thread
 * seeks and stops it.
 */
#include "core/numbered_kinds.h"
#include "audio/synth_engine.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_test_fixture.h"
#include "audio/channel_mfx.h"
#include "audio/synth_messages.h"
#include "core/named_paths.h"
#include "midi/midi_test_fakes.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/seek_chase.h"
#include "platform/os/special_folders.h"
#include "platform/synth/synth_midi_output.h"
#include "platform/synth/tse_library.h"
#include "platform/synth/fluid_renderer.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb {
namespace {

using testing::AudioEngineTest;

// Records short messages as text, status and two data bytes in decimal with " d" added for direct
// ones, so a test can compare plain strings.
class Host : public SynthEngineHost {
 public:
  void SendMidiShort(uint8_t s, uint8_t d1, uint8_t d2, bool direct) override {
    sent.push_back(std::to_string(s) + " " + std::to_string(d1) + " " + std::to_string(d2) + (direct ? " d" : ""));
  }
  // Twice the channel number, so the value in a message shows which channel it was asked for: 2
  // for channel 1, 32 for channel 16.
  uint8_t ChannelDelaySend(int channel) override { return uint8_t(channel * 2); }
  void ClearDrummerPlayerFlag() override { drummerCleared = true; }
  void ShowLoadingProgress(int value, const std::string& info) override {
    progress = std::to_string(value) + " " + info;
  }
  std::vector<std::string> sent;
  bool drummerCleared = false;
  std::string progress;
};

class SynthEngineTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    SetSynthEngineHost(&host);
  }
  void TearDown() override {
    // Unregistered before the base class tears down, so the global pointer does not outlive the
    // host.
    SetSynthEngineHost(nullptr);
    AudioEngineTest::TearDown();
  }
  // The newest start of the library as logged, or an empty text if there was none; a test with
  // several starts thus sees the last one.
  std::string InitCall() const {
    auto calls = tse.log.WithPrefix("Init(");
    return calls.empty() ? "" : calls.back();
  }
  Host host;
};

TEST_F(SynthEngineTest, BuiltInBanksWithoutAUserSoundFont) {
  // Three ways of having no SoundFont: no text, text too short to count, and a path long enough
  // whose file does not exist.
  for (std::string path : {"", "ab", "/no/such/font.sf2"}) {
    // The logs are emptied for each path, so the counts below are those of one start.
    ctl.log.calls.clear();
    tse.log.calls.clear();
    StartSynthEngines(path, 0);
    EXPECT_FALSE(SynthEngine().UserSoundFontActive);
    EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.LoadBank("), 3) << path;
    EXPECT_TRUE(ctl.log.Has("SoundFonts.LoadBank(H_dataI.tsf2,H_dataI.dat)"));
    EXPECT_EQ(ctl.log.WithPrefix("SoundFonts.ApplyBanks("), (std::vector<std::string>{"SoundFonts.ApplyBanks(13)", "SoundFonts.ApplyBanks(14)"}));
    // The library gets the text as its sound-set path all the same.
    EXPECT_EQ(InitCall(), "Init(0,200,100,64,1,0," + path + ",,,-1,0,0,0)");
    // The library has to be stopped before it is started again.
    EXPECT_LT(tse.log.IndexOf("Stop(0)"), tse.log.IndexOf(InitCall()));
  }
  EXPECT_TRUE(host.drummerCleared);
  EXPECT_FALSE(Settings().mfxDelay);
}

TEST_F(SynthEngineTest, UserSoundFontReplacesBankIOnly) {
  // The file has to exist when the start runs, since the choice depends on it; its content does
  // not matter to the fake control.
  const auto path = (std::filesystem::temp_directory_path() / "tb_user_font.sf2").string();
  { std::ofstream(path) << "RIFF"; }
  // Installed on purpose: the test shows that a user SoundFont keeps the pack from being loaded,
  // although the library still gets its in-use flag as -1.
  AudioRun().ExtraPackInstalled = true;
  std::string csf2 = path;
  StartSynthEngines(csf2, 0);
  std::filesystem::remove(path);
  EXPECT_TRUE(SynthEngine().UserSoundFontActive);
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.LoadBank("), 0);  // neither built-in banks nor the extra pack
  EXPECT_TRUE(ctl.log.Has("SoundFonts.LoadSoundFont()"));
  EXPECT_TRUE(ctl.log.Has("SoundFonts.SetSoundFont(13,10)"));
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.AttachBank("), 0);
  EXPECT_EQ(InitCall().substr(InitCall().size() - 3), "-1)");  // the extra pack's in-use flag
}

TEST_F(SynthEngineTest, ExtraPackOrderAndRestart) {
  AudioRun().ExtraPackInstalled = true;
  // The loading message is shown while start-up is unfinished, so this flag is needed to see it.
  AudioRun().StartupFinished = false;
  std::string path;
  StartSynthEngines(path, 0);
  EXPECT_EQ(host.progress, "75 Loading NIMBUS PACK sounds");
  // The fake hands out 10, 11 and 12 for the built-in banks and 40 for the pack. On player 14 the
  // pack must come first, with last arguments -1 and then 0; on player 13 it comes last.
  EXPECT_EQ(ctl.log.WithPrefix("SoundFonts.AttachBank(14"),
            (std::vector<std::string>{"SoundFonts.AttachBank(14,40,-1,-1)", "SoundFonts.AttachBank(14,40,-1,0)", "SoundFonts.AttachBank(14,10,-1,0)",
                                      "SoundFonts.AttachBank(14,11,-1,0)", "SoundFonts.AttachBank(14,12,-1,0)"}));
  EXPECT_EQ(ctl.log.WithPrefix("SoundFonts.AttachBank(13").back(), "SoundFonts.AttachBank(13,40,-1,0)");
  EXPECT_EQ(ctl.log.WithPrefix("SoundFonts.SetBankVolume("), (std::vector<std::string>{"SoundFonts.SetBankVolume(10,100)", "SoundFonts.SetBankVolume(11,100)", "SoundFonts.SetBankVolume(12,100)"}));
  // A restart detaches the built-in banks from both players before loading anew.
  ctl.log.calls.clear();
  // The handles of the first start are still in the engine state, which is what this second start
  // detaches.
  StartSynthEngines(path, 0);
  const int firstLoad = ctl.log.IndexOf("SoundFonts.LoadBank(H_dataI.tsf2,H_dataI.dat)");
  for (int h : {10, 11, 12})
    for (int p : {13, 14}) {
      // A position below 0 would mean the call is missing, so both checks are needed: it was made,
      // and it came before the first load.
      const int at = ctl.log.IndexOf("SoundFonts.DetachBank(" + std::to_string(p) + "," + std::to_string(h) + ")");
      EXPECT_GE(at, 0);
      EXPECT_LT(at, firstLoad);
    }
  // The pack's bank, handle 40, stays attached over a restart.
  EXPECT_FALSE(ctl.log.Has("SoundFonts.DetachBank(13,40)"));
}

TEST_F(SynthEngineTest, FailedExtraPackIsSwitchedOff) {
  AudioRun().ExtraPackInstalled = true;
  // Handle 0 stands for a bank that did not load, which leads to the warning and to the pack being
  // switched off.
  ctl.soundFonts.extraHandle = 0;
  std::string path;
  StartSynthEngines(path, 0);
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], "Warning when load NIMBUS PACK\r\nIf problem persist refresh\\update NIMBUS PACK");
  EXPECT_TRUE(Settings().nimbusoff);
  // A handle of 0 must not be attached, which holds because use of the pack is worked out again
  // after the load.
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.AttachBank(14,0"), 0);
  // The library starts later than the failed load, so it is told that the pack is not in use.
  EXPECT_EQ(InitCall().substr(InitCall().size() - 2), "0)");
}

TEST_F(SynthEngineTest, LibraryArgumentsFollowTheSettings) {
  auto& o = Settings();
  AudioRun().ExtraPackInstalled = true;
  // The light mode is set together with an installed pack to show which one wins: the last
  // arguments become 20, -1 and 0, the -1 coming from the routing and the 0 from the light mode.
  o.TSElight = true;
  o.Rout[0] = 1;
  // The fake writes this into the path it is given, standing for a library that returns another
  // text; it must end up in the CSF2 setting.
  tse.returnedPath = "/returned";
  std::string path;
  StartSynthEngines(path, 0);
  EXPECT_EQ(InitCall(), "Init(0,200,100,64,1,0,,,,-1,20,-1,0)");
  EXPECT_EQ(o.CSF2, "/returned");
  // A routing of 1 pans the sixteen streams, numbered 0 to 15, to -50.
  EXPECT_EQ(tse.log.CountPrefix("Pan("), 16);
  EXPECT_TRUE(tse.log.Has("Pan(15,-50)"));
  EXPECT_TRUE(tse.log.Has("RevSendEx(150,150,1900,600,7000,167)"));
  EXPECT_TRUE(tse.log.Has("Delay(50,480,500,0)"));
  EXPECT_TRUE(tse.log.Has("Band(2,5000,36)"));
  EXPECT_TRUE(tse.log.Has("EqInitBands(0)"));
  EXPECT_FALSE(tse.log.Has("Compressor(1,4,-30,3)"));
  tse.log.calls.clear();
  // The first start had these three off, so the log is emptied and a second start shows the calls
  // they add.
  o.TseComp = o.tseEnchhold = o.TSEeqon = true;
  o.TSEeq[1] = -40;
  StartSynthEngines(path, 0);
  EXPECT_TRUE(tse.log.Has("Compressor(1,4,-30,3)"));
  EXPECT_TRUE(tse.log.Has("ParamEq(1,8043,4,12)"));
  // The bands are set up before the gains arrive, and the -40 stored at index 1 lands in the
  // second of the three bands.
  EXPECT_LT(tse.log.IndexOf("EqInitBands(3)"), tse.log.IndexOf("SetEq(0,-40,0)"));
}

TEST_F(SynthEngineTest, MetronomePlayerOnItsOutput) {
  auto& o = Settings();
  std::string path;
  // With the default method the metronome has no player of its own, so nothing is routed, opened
  // or sent.
  StartSynthEngines(path, 0);
  EXPECT_FALSE(ctl.log.Has("RoutePlayer(13,0)"));
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.Open("), 0);
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.PlayMessage("), 0);
  ctl.log.calls.clear();
  // Method 2 leads to output 3, so the device comes from n2ndtrakAudio and the side from Rout[3],
  // where 2 means a balance of 50.
  o.metmthd = 2;
  o.n2ndtrakAudio = 3;
  o.Rout[3] = 2;
  StartSynthEngines(path, 0);
  EXPECT_TRUE(ctl.log.Has("RoutePlayer(13,3)"));
  EXPECT_TRUE(ctl.log.Has("SoundFonts.Open(13,44100,16,1,16)"));
  EXPECT_TRUE(ctl.log.Has("SetBalance(13,50)"));
  // 185 is 0xB9, a controller on channel 10; the two messages clear controllers 91 and 93.
  EXPECT_EQ(ctl.log.WithPrefix("SoundFonts.PlayMessage("),
            (std::vector<std::string>{"SoundFonts.PlayMessage(13,185 91 0,3)", "SoundFonts.PlayMessage(13,185 93 0,3)"}));
  ctl.log.calls.clear();
  StopSynthEngine();
  EXPECT_TRUE(ctl.log.Has("SoundFonts.ClosePlayer(13)"));
  EXPECT_TRUE(tse.log.Has("Stop(0)"));
}

TEST_F(SynthEngineTest, VstInstrumentsCannotLoadOnLinux) {
  ctl.log.calls.clear();
  LoadVstInstrument("/plugins/piano.dll");
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], "VST plug-ins cannot be loaded on Linux");
  EXPECT_EQ(dialogs.shown[0].substr(0, 7), "Error!|");
  EXPECT_TRUE(ctl.log.calls.empty());  // the synth's banks and the latency stay as they are
}

TEST_F(SynthEngineTest, MessagesToTheSoundFontSynth) {
  struct Case { uint8_t status; int length; };
  // The length is the last logged argument. Program change (0xC0) and channel pressure (0xD0) take
  // two bytes, the others three, and 0xC3 and 0xDF show that the channel in the low four bits
  // makes no difference.
  for (auto c : {Case{0xC3, 2}, Case{0xD0, 2}, Case{0xDF, 2}, Case{0xE0, 3}, Case{0x99, 3}, Case{0xB0, 3}}) {
    ctl.log.calls.clear();
    SendSoundFontMidi(c.status, 1, 2);
    ASSERT_EQ(ctl.log.calls.size(), 1u);
    EXPECT_EQ(ctl.log.calls[0].substr(ctl.log.calls[0].size() - 3), "," + std::to_string(c.length) + ")");
  }
}

TEST_F(SynthEngineTest, EngineResetAndTypes) {
  auto& o = Settings();
  o.drmeffmode = 0;
  DrumNoteEditsActive() = true;
  ResetSynthEngine();
  // The data message must be the very first call, ahead of the sends and effect settings that
  // follow it.
  EXPECT_EQ(tse.log.calls[0], "Data(12,240 65 16 66 18 64 0 127 0 65 247 0)");
  EXPECT_EQ(tse.log.Count("RevSend(150,150)"), 2);  // the sends, and again for the custom effects
  EXPECT_FALSE(DrumNoteEditsActive());
  // With drmeffmode at 0 the drum channel's sends are left alone; the second reset below, with 1,
  // clears them through the host and, as a metronome method is set, on player 13 too.
  EXPECT_TRUE(host.sent.empty());
  o.drmeffmode = 1;
  o.metmthd = 1;
  ResetSynthEngine();
  EXPECT_EQ(host.sent, (std::vector<std::string>{"185 91 0", "185 93 0"}));
  EXPECT_EQ(ctl.log.CountPrefix("SoundFonts.PlayMessage(13,185 9"), 2);
  // An unknown delay type is stored, sends no parameters and still refreshes the sends.
  host.sent.clear();
  tse.log.calls.clear();
  SetSynthDelayType(14);
  EXPECT_EQ(o.dlypres, 14);
  EXPECT_EQ(tse.log.CountPrefix("Delay("), 0);
  // One message for each of the sixteen channels, from status 176 to 191, carrying controller 85
  // with the value the fake host gave for that channel.
  ASSERT_EQ(host.sent.size(), 16u);
  EXPECT_EQ(host.sent[0], "176 85 2");
  EXPECT_EQ(host.sent[15], "191 85 32");
  SetSynthReverbType(12);
  EXPECT_TRUE(tse.log.Has("RevSendEx(150,150,2100,200,0,6000)"));
  tse.log.calls.clear();
  // An unknown reverb type is stored like an unknown delay type, but no call reaches the library.
  SetSynthReverbType(20);
  EXPECT_EQ(o.BaseMtkVol2, 20);
  EXPECT_TRUE(tse.log.calls.empty());
  o.MIDISYNTHCHRD = -30;
  SetSynthFineTuning();
  SetSynthDrumChannel(10, -1);
  EXPECT_EQ(tse.log.calls, (std::vector<std::string>{"Tune(-30)", "DrumCH(10,-1)"}));
}

TEST_F(SynthEngineTest, ChannelMultiEffectsOnlyEverSwitchOff) {
  auto& o = Settings();
  uint8_t preset = 12;
  // With the extra effects off, the preset is set to 0 in the caller's variable and the library
  // hears nothing.
  o.mfxExtra = false;
  ApplyChannelMfx(3, preset);
  EXPECT_EQ(preset, 0);
  EXPECT_TRUE(tse.log.calls.empty());
  o.mfxExtra = true;
  // While the master compressor is on, the channel's compressor is not touched; further down,
  // tseEnchhold does the same for the channel's filter.
  o.TseComp = true;
  preset = 5;
  ApplyChannelMfx(3, preset);
  EXPECT_EQ(tse.log.calls, (std::vector<std::string>{"DistCH(3,0)", "PhaserCH(3,0)", "FilterCH(3,0)"}));
  tse.log.calls.clear();
  o.TseComp = false;
  o.tseEnchhold = true;
  ApplyChannelMfx(4, preset);
  EXPECT_EQ(tse.log.calls, (std::vector<std::string>{"DistCH(4,0)", "PhaserCH(4,0)", "CompressorCH(4,0)"}));
  tse.log.calls.clear();
  ApplyChannelMfx(16, preset);  // the slot after the sixteen channels has no effects
  EXPECT_TRUE(tse.log.calls.empty());
  InitAutoMfxTable();
  int nonZero = 0;
  // The whole 257 by 257 table is walked, so an entry outside the second indices 0 to 3 and 64 to
  // 66 would be found, and the total of 100 catches one missing inside them.
  for (int p = 0; p < 257; ++p)
    for (int b = 0; b < 257; ++b)
      if (AutoMfxTable()[p][b]) {
        ++nonZero;
        EXPECT_TRUE(b <= 3 || (b >= 64 && b <= 66)) << b;
      }
  EXPECT_EQ(nonZero, 100);
}

// The real audio control on a null output, the synth's stream beside it, for a test's length.
struct LiveAudioControl {
  // The stream is registered before the control starts up, and the control becomes the global one
  // when it is ready.
  LiveAudioControl() {
    synth::SetTseStream(&stream);
    control.ForceNullOutput(true);
    control.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&control);
  }
  ~LiveAudioControl() {
    // Taken out of global reach before it closes, so that no later code gets a closed control
    // through Viz3od.
    SetViz3od(nullptr);
    control.CloseAll();
    synth::SetTseStream(nullptr);
  }
  // Declared before the control, which keeps its address, so it is built first and destroyed last.
  audio::AudioStream stream;
  audioctl::AudioControl control{&stream};
};

// The real chain: the engine start through the FluidSynth library plays the metronome
// player and the library on a null output.
TEST(SynthEngineLive, StartsTheFluidSynthLibrary) {
  testing::UseDefaultSettings();
  LiveAudioControl live;
  audioctl::AudioControl& control = live.control;
  // A method of 1 makes the start open player 13, which the checks on IsOpen depend on, both after
  // the start and after the stop.
  Settings().metmthd = 1;
  std::string path;
  StartSynthEngines(path, 0);
  EXPECT_TRUE(synth::FluidSynthLibrary().Running());
  EXPECT_TRUE(control.SoundFonts().IsOpen(kSynthStreamA));
  const uint8_t note[3] = {0x90, 60, 100};
  EXPECT_TRUE(synth::SendSynthMidi(note, 3));
  StopSynthEngine();
  EXPECT_FALSE(synth::FluidSynthLibrary().Running());
  EXPECT_FALSE(control.SoundFonts().IsOpen(kSynthStreamA));
  // The settings are global, so the defaults are put back for the tests that follow.
  testing::UseDefaultSettings();
}

// The banks as the build packs them (scripts/make-sound-banks), beside the program and in the
// USER folder, open with the bank password of the settings: every handle is a bank, and the
// extra pack's version is its package's.
TEST(SynthEngineLive, OpensTheBanksTheScriptPacks) {
  testing::UseDefaultSettings();
  testing::TempFolder folder;
  const std::string script = std::string(TB_SOURCE_DIR) + "/scripts/make-sound-banks";
  ASSERT_EQ(std::system((script + " '" + folder.Path("program") + "' >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((script + " --version 1.10 '" + folder.Path("USER") + "' H_dataNimbus >/dev/null").c_str()), 0);
  // The two folders are global as well and are restored at the end, since the temporary folder
  // goes away with this test.
  const std::string savedProgram = os::ProgramFolder();
  const std::string savedUser = Paths().UserFolderPath;
  os::SetProgramFolder(folder.Path("program"));
  Paths().UserFolderPath = folder.Path("USER");
  AudioRun().ExtraPackInstalled = true;
  testing::FakeDialogs dialogs;
  SetDialogBoxView(&dialogs);
  LiveAudioControl live;
  std::string path;
  StartSynthEngines(path, 0);
  // Four handles are checked, the three built-in banks and the extra pack.
  for (int32_t handle : SynthEngine().SoundBankHandles) EXPECT_NE(handle, 0);
  EXPECT_EQ(SynthEngine().ExtraPackVersion, "1.10");
  EXPECT_FALSE(Settings().nimbusoff);
  // A pack that does not open with the password is told and switched off.
  Settings().SoundBankPassword = "another";
  // With the wrong password the built-in banks give handle 0 as well, yet the single dialog over
  // both starts is the pack's warning.
  StartSynthEngines(path, 0);
  EXPECT_EQ(SynthEngine().SoundBankHandles[0], 0);
  EXPECT_TRUE(Settings().nimbusoff);
  EXPECT_EQ(dialogs.texts.size(), 1u);
  StopSynthEngine();
  SetDialogBoxView(nullptr);
  os::SetProgramFolder(savedProgram);
  Paths().UserFolderPath = savedUser;
  AudioRun().ExtraPackInstalled = false;
  testing::UseDefaultSettings();
}

// The song plays on the clock thread into the FluidSynth renderer, whose audio callback
// takes the timed messages, while the UI thread seeks and stops: no race (the run under
// ThreadSanitizer says so), and the synth is given the song's notes.
class TimedSynthTest : public testing::MidiEngineTest {};

TEST_F(TimedSynthTest, PlaySeekAndStopWhileTheCallbackTakesTimedMessages) {
  audio::AudioStream stream;
  stream.OpenNull(256, true);
  synth::SetTseStream(&stream);
  std::string font;
  synth::Tse_Init_engine(0, 200, 100, 64, 1, 0, font, "", "", -1, 0, 0, 0);
  ASSERT_TRUE(synth::FluidSynthLibrary().Running());
  synth::TseSynthOutput output;
  SetSynthOutput(&output);
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  Settings().MTTASKMidiEngine = 4;
  Settings().RisTimer = 1;
  SongModel& m = Song();
  // With one unit to the millisecond, event positions can be read as milliseconds, and the song
  // lasts about a minute.
  m.StepMs = 1;
  m.UnitsPerMs = 1;
  std::vector<SongEvent> events;
  for (int t = 2; t < 60000; t += 2) {
    // A message falls every 2 ms, note-on and note-off by turns: t = 2 gives a note-on for key 62,
    // t = 4 a note-off for key 64.
    events.push_back(testing::Ev(t, (t / 2) % 2 ? 0x90 : 0x80, uint8_t(60 + t % 12), 100));
  }
  SetEvents(events);
  const auto applied = [] { return synth::FluidSynthLibrary().Renderer().MessagesApplied(); };
  // Lets the callback take a few more of the clock's messages.
  const auto takeSome = [&] {
    // Waits for eight messages more than at the call, so the renderer is known to be at work
    // before the next seek or stop; after 10 seconds it gives up.
    const uint64_t from = applied();
    tb::testing::WaitUntil([&] { return applied() >= from + 8; }, std::chrono::seconds(10));
  };
  const uint64_t before = applied();
  // Eight rounds of start, seek and stop, with seeks to positions 0 to 7000, give the threads many
  // chances to meet at different moments.
  for (int round = 0; round < 8; ++round) {
    StartPlaybackTimer();
    takeSome();
    SeekSong(round * 1000, true, false);
    takeSome();
    ResetPlayer();
  }
  // The clock stops first and the callback is then allowed to finish its mix, so the count read
  // next is settled.
  StopPlaybackTimer();
  stream.WaitForMixEnd();
  // Two waits of eight messages in each of eight rounds come to at least 128 when none times out,
  // well above the 50 asked for.
  EXPECT_GT(applied(), before + 50);
  // The output is a local object, so it is unregistered before the test ends; the stream pointer
  // is likewise cleared once the engine has stopped and the stream is closed.
  SetSynthOutput(nullptr);
  synth::Tse_Stop_engine(0);
  stream.Close();
  synth::SetTseStream(nullptr);
}

}  // namespace
}  // namespace tb
