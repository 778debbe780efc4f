/*
 * Runs events one at a time through ExecuteSongEvent and checks what reaches the ports, the
 * settings, the song state, the signals and the fake audio player. Run builds a list holding a
 * single event and executes index 1; Sent then gives the recorded MIDI as "device:bytes" in
 * hexadecimal. Settings, song and window state are global, so tests set what they depend on, and
 * those that raise VideoCaptureRunning lower it again. Fakes that live on a test's stack are
 * unhooked before they go out of scope.
 */
#include "editor/song_event_exec.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "audio/dj/dj_events.h"
#include "audio/dj/mixing_presets.h"
#include "core/remote_display_flags.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/document_state.h"
#include "songs/music_stand.h"
#include "settings/companion_files.h"
#include "sound/piano/combi.h"
#include "sound/styles/style_player.h"
#include "testing/command_log.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts each test with recording ports and a MIDI song, as most handlers act differently, or not
// at all, for other kinds.
class ExecTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    Song().SongKind = kMidiSong;
  }
  // Replaces the whole list on each call, so nothing carries over from an earlier event except its
  // effects. Time is fixed at 1, which matters to the metronome event: it then takes the path that
  // clicks at once.
  bool Run(int kind, uint8_t p1, uint8_t p2, uint8_t p3, int32_t p4, const std::string& text = "") {
    TimedSongEvent e;
    e.Time = 1, e.Kind = kind, e.P1 = p1, e.P2 = p2, e.P3 = p3, e.P4 = p4, e.Data = text;
    SongEvents().List = {e};
    return ExecuteSongEvent(1);
  }
};

TEST_F(ExecTest, AMidiMessageForTheDefaultPortKeepsTheChannelsSoundInStep) {
  EXPECT_TRUE(Run(1, 176, 0, 5, 0, "0:Synth"));
  EXPECT_TRUE(Run(1, 176, 32, 3, 0, "0:Synth"));
  EXPECT_TRUE(Run(1, 193, 42, 0, 0, "0:Synth"));
  EXPECT_EQ(Channels().ChannelState[1].BankMsb, 5);
  EXPECT_EQ(Channels().ChannelState[1].BankLsb, 3);
  EXPECT_EQ(Channels().ChannelState[2].ChannelProgram, 42);
  // Controller 32 prints as 20 and program 42 as 2A. A program change has one data byte, so P3 is
  // absent from the last message.
  EXPECT_THAT(Sent(), ElementsAre("0:B0 00 05", "0:B0 20 03", "0:C1 2A"));
}

TEST_F(ExecTest, AMidiMessageForAnotherPortGoesThereOnlyWhenItMay) {
  // Ports in the text count from 1 and devices in the result from 0, so "3:" arrives at 2. Without
  // allowMMout, "2:" is dropped while the default device is 0, because only port 1 would match,
  // and passes once the default is 1.
  struct Case { bool anyPort; int defaultDevice; const char* text; std::vector<std::string> sent; } cases[] = {
      {true, 0, "3:Port C", {"2:B0 00 05"}},
      {false, 0, "2:Port B", {}},
      {false, 1, "2:Port B", {"1:B0 00 05"}},
  };
  for (const Case& c : cases) {
    Settings().allowMMout = c.anyPort;
    Settings().MidiDevice0ForFirstDefaultWindow = int16_t(c.defaultDevice);
    // The third case is sent without naming a device, so the channel's own output is set to the
    // default one here.
    Channels().ChannelState[1].OutputPort = uint8_t(c.defaultDevice);
    ports->Clear();
    EXPECT_TRUE(Run(1, 176, 0, 5, 0, c.text));
    EXPECT_EQ(Sent(), c.sent) << c.text;
    EXPECT_EQ(Channels().ChannelState[1].BankMsb, 0) << "only port 0 keeps the sound";
  }
}

TEST_F(ExecTest, BytesThatAreNotAChannelMessageFailAndSendNothing) {
  // 128 is more than a data byte holds, and 64 in the next call is below 128, so it is no status
  // byte. Both fail before the port is read.
  EXPECT_FALSE(Run(1, 176, 128, 0, 0));
  EXPECT_FALSE(Run(1, 64, 1, 2, 0));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(ExecTest, ASysExGoesToTheSynthAsTwelveBytesOrToItsPort) {
  RecordingTse tse;
  synth::SetTseLibrary(&tse);
  Settings().SoundFonts = true;
  EXPECT_TRUE(Run(2, 0, 0, 0, 0, "F0 7E 7F 09 01 F7"));
  EXPECT_TRUE(Run(2, 0, 0, 0, 0, "F0 7E 7F 09 F7"));  // too short: nothing
  // Six parts, so the length passes, but hexadecimal 109 is 265 and does not fit a byte.
  EXPECT_FALSE(Run(2, 0, 0, 0, 0, "F0 7E 7F 109 01 F7"));
  synth::SetTseLibrary(nullptr);
  // One entry for three calls shows that the short and the faulty message never reached the synth.
  // The six bytes sent are filled up with zeros to twelve.
  EXPECT_THAT(tse.log.WithPrefix("Data"), ElementsAre("Data(12,240 126 127 9 1 247 0 0 0 0 0 0)"));

  Settings().SoundFonts = false;
  Settings().allowMMout = true;
  // P1 2 is the second port, device 1. The text goes there unparsed, as the split into bytes is
  // for the synth alone.
  EXPECT_TRUE(Run(2, 2, 0, 0, 0, "F0 7E 7F 09 01 F7"));
  EXPECT_THAT(Sent(), ElementsAre("1:F0 7E 7F 09 01 F7"));
}

TEST_F(ExecTest, AKeyChangeMovesFromTheSongsOwnKeyNotTheCurrentOne) {
  std::vector<std::string> shown;
  // The connection ends with this object, which is destroyed before the list the lambda writes to.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption c, const std::string& text) {
                     if (c == midi::Caption::Tonalita) shown.push_back(text);
                   });
  CurrentSongSettings().BaseTransposition = 2;
  Song().Transpose = 2;
  EXPECT_TRUE(Run(3, 0, 0, 0, -3));
  EXPECT_EQ(Song().Transpose, -1);
  // Counting from the current key would give -4 here; from the base of 2 it stays -1. The caption
  // is sent again although the key is unchanged.
  EXPECT_TRUE(Run(3, 0, 0, 0, -3));
  EXPECT_EQ(Song().Transpose, -1);
  EXPECT_THAT(shown, ElementsAre("-1", "-1"));
}

TEST_F(ExecTest, ATrackVolumeSetsTheFaderAndSendsTheHeldControllerValue) {
  Settings().BaseMidiVol = 75;
  Song().MasterMidiVolume = 100;
  // The fader stands at 112 %, so a song volume of 100 sends 112, hexadecimal 70. A volume of 127
  // would give about 142 and is held at 127, hexadecimal 7F.
  struct Case { uint8_t songVolume; const char* sent; } cases[] = {{100, "2:B9 07 70"}, {127, "2:B9 07 7F"}};
  Channels().ChannelState[10].OutputPort = 2;
  for (const Case& c : cases) {
    Channels().ChannelState[10].ChannelVolume = c.songVolume;
    ports->Clear();
    EXPECT_TRUE(Run(17, 10, 0, 0, 150));
    EXPECT_EQ(Channels().ChannelState[10].ChannelVolumePercent, 112);  // 112.5 to the even neighbour
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
  }
  EXPECT_FALSE(Run(17, 17, 0, 0, 100));
  // 1000 % of the base 75 is 750, above 255. The call before it fails on the channel number
  // instead.
  EXPECT_FALSE(Run(17, 1, 0, 0, 1000));  // the fader level does not fit a byte
}

TEST_F(ExecTest, SongVolumesHoldTheSongsToAHundredButNotTheSecondTrackOrTheNotice) {
  std::vector<std::string> notices;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &context,
                   [&](const std::string& text) { notices.push_back(text); });
  Song().SongKind = kAudioSong;
  fakes_.audioSide.secondTrack = true;
  // Starting at 40 shows that the 100 expected below comes from the event, cut down from 150.
  Settings().AudioVol = 40;
  EXPECT_TRUE(Run(9, 150, 120, 0, 0));
  EXPECT_EQ(Settings().AudioVol, 100);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 120);
  EXPECT_THAT(notices, ElementsAre("Song volume set: 150%    2ndTrack: 120%"));

  Song().SongKind = kMidiSong;
  fakes_.audioSide.secondTrack = false;
  // The same event writes MasterMidiVolume for a MIDI song, where it wrote AudioVol for an audio
  // song.
  EXPECT_TRUE(Run(9, 60, 30, 0, 0));
  EXPECT_EQ(Song().MasterMidiVolume, 60);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 120);  // no second track: kept
}

// A music stand box whose thumb moves a line a step and ten a page.
class StandBox : public ScrollableText {
 public:
  int32_t ThumbPosition() override { return thumb; }
  void SetRedraw(bool) override {}
  // Codes 0 to 3 index the step table: line up, line down, page up, page down. Code 4 jumps to the
  // given position, held to 100, which is how a huge target ends at the bottom. A higher code
  // would read past the table.
  void Scroll(int code, int32_t position) override {
    static constexpr int kSteps[] = {-1, 1, -10, 10};
    thumb = code == 4 ? std::min(position, 100) : std::clamp(thumb + kSteps[code], 0, 100);
  }
  void Refresh() override {}
  int32_t thumb = 50;
};
// A null main stands for a hidden music stand; the monitor never has one here.
class StandBoxes : public MusicStandBoxes {
 public:
  ScrollableText* VisibleMainStand() override { return main; }
  ScrollableText* VisibleMonitorStand() override { return nullptr; }
  ScrollableText* main = nullptr;
};

TEST_F(ExecTest, APageScrollMovesAVisibleMusicStand) {
  StandBox box;
  StandBoxes boxes;
  // Declared after the boxes, so it is destroyed before the object it points to.
  InterfaceSlot<MusicStandBoxes>::Scoped slot{MusicStandBoxesSlot, &boxes};
  // Each case starts from 50: 1 and -1 move ten, 2 and -2 move one, 0 and 255 reach the ends, and
  // the unknown 3 leaves the thumb where it was.
  struct Case { int32_t step, thumb; } cases[] = {{1, 60}, {-1, 40}, {2, 51}, {-2, 49}, {0, 0}, {255, 100}, {3, 50}};
  for (const Case& c : cases) {
    box.thumb = 50;
    boxes.main = &box;
    EXPECT_TRUE(Run(16, 0, 0, 0, c.step));
    EXPECT_EQ(box.thumb, c.thumb) << c.step;
  }
  boxes.main = nullptr;  // no stand shown: nothing to scroll
  EXPECT_TRUE(Run(16, 0, 0, 0, 1));
}

TEST_F(ExecTest, SetTracksLeavesTheMelodyChannelAsAsked) {
  Settings().defMelTr = 4;
  // 5 asks for a muted melody and 4 for a sounding one. Both must hold after the toggle, which
  // would undo a flag set directly to the wanted state.
  EXPECT_TRUE(Run(18, 5, 0, 0, 0));
  EXPECT_TRUE(Channels().ChannelState[4].ChannelMute);
  EXPECT_TRUE(Run(18, 4, 0, 0, 0));
  EXPECT_FALSE(Channels().ChannelState[4].ChannelMute);
  // A channel other than the melody, to show that 6 clears mutes everywhere and not just on
  // channel 4.
  Channels().ChannelState[7].ChannelMute = true;
  EXPECT_TRUE(Run(18, 6, 0, 0, 0));
  EXPECT_FALSE(Channels().ChannelState[7].ChannelMute);
}

TEST_F(ExecTest, EndSongAsksForTheEndUnlessACrossfadeRuns) {
  Ui().CrossfadeRunning = true;
  EXPECT_TRUE(Run(19, 0, 0, 0, 0));
  EXPECT_FALSE(Song().SongEndFlag);
  // The identical event now succeeds, so the crossfade flag alone made the difference.
  Ui().CrossfadeRunning = false;
  EXPECT_TRUE(Run(19, 0, 0, 0, 0));
  EXPECT_TRUE(Song().SongEndFlag);
}

TEST_F(ExecTest, ATempoChangeSetsTheRatioOfTheSongsKind) {
  std::vector<std::string> shown;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context, [&](midi::Caption c, const std::string& text) {
    if (c == midi::Caption::LbLtempo2) shown.push_back(text);
  });
  RecordingControl audio;
  SetViz3od(&audio);
  Song().SongBpm = 100;
  // 120 beats over the song's 100 gives 1.2. For the audio song further down, 90 is a percentage
  // and gives 0.9.
  EXPECT_TRUE(Run(4, 0, 0, 0, 120));
  EXPECT_DOUBLE_EQ(Song().TempoRatio, 1.2);
  Song().SongKind = kAudioSong;
  EXPECT_TRUE(Run(4, 0, 0, 0, 90));
  EXPECT_FLOAT_EQ(AudioState().TempoRatio, 0.9f);
  Song().SongKind = kVideoSong;  // the picture keeps its speed without "vlctempo"
  Settings().vlctempo = false;
  EXPECT_TRUE(Run(4, 0, 0, 0, 150));
  // Still the audio song's value: the 150 % asked for was ignored, as it is again during the
  // capture below.
  EXPECT_FLOAT_EQ(AudioState().TempoRatio, 0.9f);
  RunFlags().VideoCaptureRunning = true;
  Song().SongKind = kAudioSong;
  EXPECT_TRUE(Run(4, 0, 0, 0, 150));
  RunFlags().VideoCaptureRunning = false;
  EXPECT_FLOAT_EQ(AudioState().TempoRatio, 0.9f);
  // Two captions for four events, so a skipped change does not alter the display either.
  EXPECT_THAT(shown, ElementsAre("120", "90%"));
  SetViz3od(nullptr);
}

TEST_F(ExecTest, TheMetronomeEventSwitchesItAndItsButton) {
  std::vector<bool> told;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::MetronomeSwitched, &context, [&](bool on) { told.push_back(on); });
  EXPECT_TRUE(Run(11, 1, 0, 0, 0));
  // At Time 1 the flag is already on before SetMetronomeOn runs, yet the button and the signal
  // must still follow.
  EXPECT_TRUE(Song().MetronomeOn);
  EXPECT_EQ(Ui().MetronomeButton, 1);
  EXPECT_TRUE(Run(11, 2, 0, 0, 0));  // neither on nor off
  EXPECT_TRUE(Song().MetronomeOn);
  EXPECT_TRUE(Run(11, 0, 0, 0, 0));
  EXPECT_FALSE(Song().MetronomeOn);
  EXPECT_EQ(Ui().MetronomeButton, 0);
  // The event with P1 2 lies between these two and sends no signal.
  EXPECT_THAT(told, ElementsAre(true, false));
}

TEST_F(ExecTest, AStyleRemixActsOnMidiSongsOnly) {
  StylePlayer().reset();
  Song().SongKind = kAudioSong;
  EXPECT_TRUE(Run(7, 0, 0, 5, 0));
  // Variation 2 was asked for on an audio song, so the value left by the reset must remain.
  EXPECT_EQ(StylePlayer().Variation, 1);
  Song().SongKind = kMidiSong;
  // The cases build on one another: variation 2 survives switching percussion on, and percussion
  // survives the return to variation 1.
  struct Case { uint8_t flag; uint8_t variation; bool perc; } cases[] = {{5, 2, false}, {6, 2, true}, {4, 1, true}, {7, 1, false}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Run(7, 0, 0, c.flag, 0));
    EXPECT_EQ(StylePlayer().Variation, c.variation) << int(c.flag);
    EXPECT_EQ(StylePlayer().PercOn, c.perc) << int(c.flag);
  }
  EXPECT_TRUE(Run(7, 3, 9, 0, 0));  // stop, the selection kept for the next start
  EXPECT_EQ(CurrentSongSettings().StyleBytes[0], 3);
  EXPECT_EQ(CurrentSongSettings().StyleBytes[1], 9);
}

TEST_F(ExecTest, ASamplePlaysOnItsPlayerWhenItsFileExists) {
  RecordingControl audio;
  SetViz3od(&audio);
  TempFolder dir;
  // A missing file counts as done, but the player must not be touched.
  EXPECT_TRUE(Run(8, 80, 0, 0, 0, dir.Path("none.wav")));
  EXPECT_THAT(audio.log.Of({"LoadFast", "Play"}), IsEmpty());
  // The four letters are enough because the recording player logs the calls without decoding the
  // file.
  const std::string sample = dir.Write("hit.wav", "RIFF");
  EXPECT_TRUE(Run(8, 80, 0, 0, 0, sample));
  // The log is filtered to two names, so the volume call made between them does not appear; it is
  // checked separately below.
  EXPECT_THAT(audio.log.Of({"LoadFast", "Play"}), ElementsAre("LoadFast(12," + sample + ")", "Play(12)"));
  EXPECT_GT(audio.log.CountPrefix("SetVolume(12,"), 0);
  SetViz3od(nullptr);
}

TEST_F(ExecTest, AMultitrackTrackVolumeCountsTheBaseLevelAsFull) {
  RecordingControl audio;
  SetViz3od(&audio);
  Song().SongKind = kAudioSong;
  fakes_.audioSide.multitrack = true;
  Settings().BaseMtkVol = 80;
  EXPECT_TRUE(Run(17, 3, 0, 0, 150));
  // 150 % of the base 80 is 120. Track 3 is entry 2 in this table, which counts from 0.
  EXPECT_EQ(MultitrackTrack()[2].TrackVolume, 120);
  EXPECT_GT(audio.log.CountPrefix("SetVolume(3,"), 0);  // the third track plays on player 3
  EXPECT_FALSE(Run(17, 17, 0, 0, 100));
  // 1000 % of 80 is 800. Track 17 in the call before fails on its number.
  EXPECT_FALSE(Run(17, 1, 0, 0, 1000));  // past a byte
  EXPECT_TRUE(Sent().empty());  // no MIDI channel is touched
  fakes_.audioSide.multitrack = false;
  SetViz3od(nullptr);
}

TEST_F(ExecTest, APianoCombiChangesOnlyOnAShownUnlockedPiano) {
  CurrentCombiNumber() = 0;
  Ui().PianoPanelShown = false;
  EXPECT_TRUE(Run(20, 5, 0, 0, 0));
  EXPECT_EQ(CurrentCombiNumber(), 0);
  // The panel is opened before the lock is tried, so the second refusal can come only from the
  // lock.
  Ui().PianoPanelShown = true;
  Companion().CombinationLock = true;
  EXPECT_TRUE(Run(20, 5, 0, 0, 0));
  EXPECT_EQ(CurrentCombiNumber(), 0);
  Companion().CombinationLock = false;
  EXPECT_TRUE(Run(20, 5, 0, 0, 0));
  EXPECT_EQ(CurrentCombiNumber(), 5);
  Ui().PianoPanelShown = false;
}

TEST_F(ExecTest, FadesMixesAndSubtitlesAreAskedOfTheirWindows) {
  std::vector<std::string> asked;
  // Writes commands into the same list as the subtitle handler, so a single expectation also fixes
  // the order among them.
  struct Door : testing::CommandLog {
    explicit Door(std::vector<std::string>& asked) : asked_(asked) {}
    void Run(const Command& c) override { asked_.push_back(c.name == CommandName::Fade ? "fade" : "mix"); }
    std::vector<std::string>& asked_;
  } door(asked);
  QObject context;
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::SubtitleRequested, &context,
                   [&](const std::string& text, bool shown) { asked.push_back(text + (shown ? "|shown" : "|set")); });
  EXPECT_TRUE(Run(12, 0, 0, 0, 0));
  EXPECT_TRUE(Run(13, 2, 0, 0, 0));
  // CR LF leaves four spaces and the lone LF two. P1 1 becomes the "shown" flag; the next event
  // has 0 and gets "set".
  EXPECT_TRUE(Run(15, 1, 0, 0, 0, "One\r\nTwo\nThree"));
  EXPECT_TRUE(Run(15, 0, 0, 0, 0, "Quiet"));
  RunFlags().VideoCaptureRunning = true;  // a recording into a video keeps the song as it is
  EXPECT_TRUE(Run(12, 0, 0, 0, 0));
  RunFlags().VideoCaptureRunning = false;
  EXPECT_THAT(asked, ElementsAre("fade", "mix", "One    Two  Three|shown", "Quiet|set"));
}

// A fade or mix event with preset n runs its handover on preset n: the preset is chosen
// first, then the fade or crossfade asked for; 0 and records not offered keep the current one.
TEST_F(ExecTest, AFadeOrMixEventRunsOnThePresetItNames) {
  SetDefaultMixingPresets();
  std::vector<std::string> asked;
  QObject context;
  struct Door : testing::CommandLog {
    explicit Door(std::vector<std::string>& asked) : asked_(asked) {}
    void Run(const Command& c) override {
      // Reads mixType at the moment the command arrives, which proves that the preset was selected
      // beforehand and not after.
      asked_.push_back((c.name == CommandName::Fade ? "fade " : "mix ") + std::to_string(Settings().mixType));
    }
    std::vector<std::string>& asked_;
  } door(asked);
  std::vector<std::string> shown;
  QObject::connect(&dj::Events(), &dj::DjEvents::MixPresetSelected, &context,
                   [&](const std::string& caption) { shown.push_back(caption); });
  ASSERT_TRUE(SelectMixPreset(0));
  // Drops the caption of the starting selection, leaving those caused by the events.
  shown.clear();
  // The order counts, since each case inherits the preset of the one before. Preset 3 gives index
  // 2 and 5 gives 4, which 0 then keeps; 1 gives index 0, which stays for 6 and 255 because those
  // are not offered.
  struct Case { int kind; uint8_t preset; const char* asked; } cases[] = {
      {12, 3, "fade 2"}, {13, 5, "mix 4"}, {12, 0, "fade 4"}, {13, 1, "mix 0"}, {12, 6, "fade 0"}, {13, 255, "mix 0"}};
  for (const Case& c : cases) {
    asked.clear();
    EXPECT_TRUE(Run(c.kind, c.preset, 0, 0, 0));
    EXPECT_THAT(asked, ElementsAre(c.asked)) << int(c.preset);
  }
  const MixingPreset& third = MixingPresetTable()[2];
  // Six events but three captions: the ones that kept the current preset announced nothing.
  EXPECT_THAT(shown, ElementsAre(PresetCaption(third), PresetCaption(MixingPresetTable()[4]),
                                 PresetCaption(MixingPresetTable()[0])));
  // The loop ended on index 0, so the third preset is chosen again before its times are compared.
  ASSERT_TRUE(SelectMixPreset(2));
  EXPECT_EQ(Settings().FadeOutTime, third.MixTimeMs);
  EXPECT_EQ(Settings().MixO, third.FadeOutPoints);

  // A recording into a video keeps the song and the preset as they are.
  RunFlags().VideoCaptureRunning = true;
  asked.clear();
  EXPECT_TRUE(Run(13, 4, 0, 0, 0));
  RunFlags().VideoCaptureRunning = false;
  EXPECT_THAT(asked, IsEmpty());
  // Preset 4 would have made this 3.
  EXPECT_EQ(Settings().mixType, 2);
}

TEST_F(ExecTest, APictureEventShowsItsPictureAndTheRemovalTheDefaultOne) {
  int standHidden = 0;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::HideMusicStandRequested, &context, [&] { ++standHidden; });
  TempFolder dir;
  const std::string picture = dir.Path("stage.jpg");
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture), "JPG");
  // A missing picture is passed over, and the music stand must stay as it is.
  EXPECT_TRUE(Run(5, 0, 0, 0, 0, dir.Path("gone.jpg")));
  EXPECT_EQ(standHidden, 0);
  // This file exists but cannot be decoded, so the event fails.
  EXPECT_FALSE(Run(5, 0, 0, 0, 0, dir.Write("text.jpg", "not a picture")));
  EXPECT_TRUE(Run(5, 0, 0, 0, 0, picture));
  EXPECT_EQ(DocumentSongs().SongPicturePath, picture);
  EXPECT_TRUE(RemoteDisplay().pictureNew);
  // One signal after three events: neither the missing nor the unreadable picture hid the stand.
  EXPECT_EQ(standHidden, 1);
  Settings().ImageKar = "/pictures/default.jpg";
  // Set by hand, so that the removal has something to clear.
  DocumentSongs().LinkedPdfShown = true;
  EXPECT_TRUE(Run(10, 0, 0, 0, 0));
  EXPECT_EQ(DocumentSongs().SongPicturePath, "/pictures/default.jpg");
  EXPECT_FALSE(DocumentSongs().LinkedPdfShown);
  EXPECT_TRUE(RemoteDisplay().clearPicture);
  EXPECT_FALSE(RemoteDisplay().pictureNew);
}

// On a video song whose video stays off the monitor, a picture hides the monitor's empty
// video picture and its logo, a PDF page the video picture alone; otherwise both stay.
TEST_F(ExecTest, APictureOrPdfHidesTheMonitorsVideoPictureAsTheSettingSays) {
  TempFolder dir;
  const std::string picture = dir.Path("stage.jpg");
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(picture), "JPG");
  const std::string pdf = dir.Path("sheet.pdf");
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawText(100, 100, "Sheet");
  }
  std::vector<std::string> hidden;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::HideMonitorVideoRequested, &context,
                   [&](bool withLogo) { hidden.push_back(withLogo ? "video+logo" : "video"); });
  // The first case meets all three conditions and each of the others breaks one, so every
  // condition is shown to be necessary. The picture runs before the PDF, hence the order of the
  // two entries.
  struct Case { bool monitor; SongKind kind; bool noSecondVideo; std::vector<std::string> hidden; } cases[] = {
      {true, kVideoSong, true, {"video+logo", "video"}},
      {false, kVideoSong, true, {}},
      {true, kAudioSong, true, {}},
      {true, kVideoSong, false, {}},
  };
  for (const Case& c : cases) {
    hidden.clear();
    Ui().KarMonitorOpen = c.monitor;
    Song().SongKind = c.kind;
    Settings().NonNint2ndVideo = c.noSecondVideo;
    EXPECT_TRUE(Run(5, 0, 0, 0, 0, picture));
    EXPECT_TRUE(Run(5, 0, 0, 0, 0, pdf));
    EXPECT_EQ(hidden, c.hidden) << c.monitor << c.kind << c.noSecondVideo;
  }
  // Global state is put back, as the last PDF would otherwise still count as shown.
  Ui().KarMonitorOpen = false;
  Settings().NonNint2ndVideo = false;
  DocumentSongs() = {};
}

TEST_F(ExecTest, IndexesOutsideTheListDoNothing) {
  // Leaves one event in the list, making 0 and 2 the nearest indexes outside it. The single
  // message expected below comes from this call.
  Run(1, 0xC0, 1, 0, 0);
  EXPECT_TRUE(ExecuteSongEvent(0));
  EXPECT_TRUE(ExecuteSongEvent(2));
  EXPECT_THAT(Sent(), ElementsAre("0:C0 01"));
}

}  // namespace
}  // namespace tb::testing
