/*
 * Checks mutes, solos, volumes, transposing, set-up, panic and the cover list against a fake audio
 * side. FakeMixer stands in for both the audio players and the current song's parameters, and
 * turns events and player calls into text, so a test can compare their order in one list. MIDI
 * output is read through Sent() as port, colon and hex bytes. The fixture registers the fake
 * before each test, and its Muted() helper also checks that the strip labels agree with the
 * channel table.
 */
#include "midi/channel_mixing.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/midi_test_fakes.h"
#include "midi/player_test_fakes.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

// Records the window's events and the audio calls as text; the audio state is plain members,
// its tracks numbered as the channels, 1 to 16.
class FakeMixer : public QuietAudioPlayerSide, public FakeCurrentSong {
 public:
  FakeMixer() {
    using midi::MidiEvents;
    // The context object is the receiver of the connections, so they end when it is destroyed.
    const auto on = [this](auto signal, auto slot) { QObject::connect(&midi::Events(), signal, &context, slot); };
    on(&MidiEvents::ChannelMuteShown, [this](int c, bool muted) { red[c] = muted; });
    on(&MidiEvents::MelodyMuteButtonSet, [this](int v) { vbkMic = v; });
    on(&MidiEvents::BookedMelodyMuteButtonSet, [this](int v) { vbkMic2 = v; });
    on(&MidiEvents::CaptionChanged, [this](midi::Caption caption, const std::string& text) {
      if (caption == midi::Caption::Tonalita) calls.push_back("key " + text);
    });
    on(&MidiEvents::AudioVolSliderSet, [this](int v) { calls.push_back("slider " + std::to_string(v)); });
    on(&MidiEvents::SecondTrackSliderSet, [this](int v) { calls.push_back("slider2 " + std::to_string(v)); });
    on(&MidiEvents::SecondTrackLevelResetRequested,
       [this](int i) { calls.push_back("dblclick " + std::to_string(i)); });
    on(&MidiEvents::CoverListFilled, [this](const std::vector<std::string>& styles) {
      // Starting over with the marker on each event makes a second fill replace the first; an
      // appended list would show up as extra entries.
      cover = {"CLEAR"};
      cover.insert(cover.end(), styles.begin(), styles.end());
    });
    on(&MidiEvents::ScoreRefreshRequested, [this] { calls.push_back("refresh"); });
    on(&MidiEvents::EditorVolumeSliderSet, [this](int t, int v) {
      calls.push_back("volslider " + std::to_string(t) + " " + std::to_string(v));
    });
    on(&MidiEvents::MusicSheetInitRequested, [this](int m) { calls.push_back("sheet " + std::to_string(m)); });
    on(&MidiEvents::YoutubePitchRequested, [this] { calls.push_back("youtube"); });
    on(&MidiEvents::ChordListTransposeRequested, [this](int s) { calls.push_back("chords " + std::to_string(s)); });
    on(&MidiEvents::ChordTrackingRequested, [this](int32_t i, bool) { calls.push_back("track " + std::to_string(i)); });
    on(&MidiEvents::DrumEditTableApplyRequested, [this] { calls.push_back("drumedit"); });
  }
  bool SecondTrackOn() override { return secondTrack; }
  void SeekSecondTrack(int32_t) override {}
  bool MultitrackMode() override { return multitrack; }
  void SetSecondTrackVolume(int v) override { secondVol = v; }
  int CurrentMainPlayer() override { return 1; }
  // Track 0 is player 21, which is why channel 1 appears as "playervol 21".
  int MultitrackPlayer(int t) override { return 21 + t; }
  // The interface counts tracks from 0 while the arrays use channel numbers, hence the shift by
  // one here and in the two methods below.
  int TrackVolume(int t) override { return trackVol[t + 1]; }
  void SetTrackVolume(int t, int v) override { trackVol[t + 1] = v; }
  int SavedTrackVolume(int t) override { return savedVol[t + 1]; }
  void SetAudioPlayerVolume(int p, int v, int f) override {
    calls.push_back("playervol " + std::to_string(p) + " " + std::to_string(v) + " " + std::to_string(f));
  }
  int AudioKey() override { return audioKey; }
  void SetAudioKey(int k) override { audioKey = k; }
  void ApplyAudioTranspose() override { calls.push_back("audiotranspose"); }
  void SetPlayerKey(int p, float k) override {
    // to_string writes six decimals, so a key of 1.5 reads "1.500000".
    calls.push_back("playerkey " + std::to_string(p) + " " + std::to_string(k));
  }

  // Index 0 stays unused, so that a channel number is its own index.
  std::array<bool, 17> red{};
  // -1 means that no event has arrived yet, which tells silence apart from a button set to 0.
  int vbkMic = -1, vbkMic2 = -1;
  bool secondTrack = false, multitrack = false;
  int secondVol = -1, audioKey = 0;
  std::array<int, 17> trackVol{}, savedVol{};
  std::vector<std::string> calls, cover;
  // The last member, so it is destroyed first and its connections are gone before the vectors the
  // slots write to.
  QObject context;
};

class ChannelMixingTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the values and registrations below are laid on top of it.
    MidiEngineTest::SetUp();
    Settings().AudioVol = 80;
    registrations.Add(AudioPlayerSideSlot, &mixer);
    registrations.Add(CurrentSongParamsSlot, &mixer);
    UsePorts();
  }
  void TearDown() override {
    MidiEngineTest::TearDown();
  }
  // The muted channels, as a list of numbers.
  std::vector<int> Muted() const {
    std::vector<int> out;
    for (int c = 1; c <= 16; ++c) {
      if (Channels().ChannelState[c].ChannelMute) out.push_back(c);
      // Each read of the mutes also compares the label last announced for the channel, so a change
      // made without its event fails here.
      EXPECT_EQ(mixer.red[c], Channels().ChannelState[c].ChannelMute) << c;
    }
    return out;
  }
  FakeMixer mixer;
  // Declared after the mixer and so destroyed before it, while the object it was given is still
  // alive.
  tb::testing::Registrations registrations;
};

TEST_F(ChannelMixingTest, SolosAndUnmute) {
  SoloBassAndDrums();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}));
  // The second press finds just 2 and 10 open and mutes 10 as well; the third finds 10 muted and
  // opens it again.
  SoloBassAndDrums();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  SoloBassAndDrums();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}));

  SoloDrums();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}));
  Settings().defMelTr = 7;  // the channel stays 4 whatever the melody channel is
  SoloChannel4();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

  // Set to 1 by hand, so the 0 below proves that the event came.
  mixer.vbkMic = 1;
  UnmuteAllChannels();
  EXPECT_EQ(Muted(), std::vector<int>{});
  EXPECT_EQ(mixer.vbkMic, 0);
  // This covers the solos too: no note was sounding, so muting had nothing to release.
  EXPECT_TRUE(Sent().empty());  // unmuting sends nothing
}

TEST_F(ChannelMixingTest, TheStripsHearOfTheMutesOnceTheEngineMutexIsFree) {
  std::vector<bool> free;
  QObject::connect(&midi::Events(), &midi::MidiEvents::ChannelMuteShown, &mixer.context,
                   [&](int, bool) { free.push_back(EngineMutexFree()); });
  SoloDrums();
  ApplyChannelMuteList("3");
  UnmuteAllChannels();
  // Three calls with sixteen channels each make 48 events, and the mutex had to be free at every
  // one.
  EXPECT_EQ(free, std::vector<bool>(48, true));
}

TEST_F(ChannelMixingTest, MutingReleasesTheChannelsNotes) {
  Channels().SetSounding(4, 60, true);
  Channels().SetSounding(2, 62, true);
  SoloChannel4();
  // Channel 2 is 91 and note 62 is 3E; velocity 0 ends the note. Channel 4 stays open, so its note
  // 60 gets no release.
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:91 3E 00"});
  EXPECT_TRUE(Channels().Sounding(4, 60));
  EXPECT_FALSE(Channels().Sounding(2, 62));
}

TEST_F(ChannelMixingTest, MuteLists) {
  Channels().SetSounding(2, 60, true);
  Channels().SetSounding(10, 36, true);
  // The blanks around the numbers are part of the test: they must be trimmed, not refused.
  ApplyChannelMuteList(" 2, 10 ");
  EXPECT_EQ(Muted(), (std::vector<int>{2, 10}));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:91 3C 00", "0:99 24 00"}));
  // The melody channel is 4 here and not in the list, so the button is told 0.
  EXPECT_EQ(mixer.vbkMic, 0);

  // An empty list reads as the item 0, which matches no channel, so everything opens.
  ApplyChannelMuteList("");
  EXPECT_EQ(Muted(), std::vector<int>{});

  // The melody mute adds the melody channel, with or without a list.
  MuteLists().MuteList = "7";
  MuteLists().MelodyMute = true;
  ApplyMelodyMute();
  EXPECT_EQ(Muted(), (std::vector<int>{4, 7}));
  EXPECT_EQ(mixer.vbkMic, 1);
  MuteLists().MuteList = "";
  // With an empty list the melody channel is passed alone.
  ApplyMelodyMute();
  EXPECT_EQ(Muted(), std::vector<int>{4});
  MuteLists().MelodyMute = false;
  MuteLists().MuteList = "3";
  ApplyMelodyMute();
  EXPECT_EQ(Muted(), std::vector<int>{3});
  EXPECT_EQ(mixer.vbkMic, 0);

  // A bad item changes nothing.
  EXPECT_THROW(ApplyChannelMuteList("5,x"), std::invalid_argument);
  // "6a" starts with a good number, so it is the check for leftover characters that must refuse
  // it.
  EXPECT_THROW(ApplyChannelMuteList("5,6a"), std::invalid_argument);
  // Channel 5 stands before the bad item in both lists and is still open, which shows that the
  // list is read to its end before the first change.
  EXPECT_EQ(Muted(), std::vector<int>{3});
}

TEST_F(ChannelMixingTest, BookedSongMelodyMute) {
  MarkMelodyChannelMuted("1,4");
  EXPECT_EQ(mixer.vbkMic2, 1);
  // 14 contains the digit 4 but is another channel, so a plain text search would fail here.
  MarkMelodyChannelMuted("14");
  EXPECT_EQ(mixer.vbkMic2, 0);
}

TEST_F(ChannelMixingTest, MultitrackSongs) {
  mixer.multitrack = true;
  mixer.trackVol.fill(50);
  mixer.trackVol[1] = 0;
  mixer.trackVol[3] = 0;
  ApplyChannelMuteList("5");  // the track volumes decide, not the list
  EXPECT_EQ(Muted(), (std::vector<int>{1, 3}));
  // Channel 1 is silent, and in a multitrack song it decides the melody button.
  EXPECT_EQ(mixer.vbkMic, 1);

  // The three solos return at once for a multitrack song, so the mutes must stay as the track
  // volumes left them.
  SoloDrums();
  SoloBassAndDrums();
  SoloChannel4();
  EXPECT_EQ(Muted(), (std::vector<int>{1, 3}));

  // Channel 3 alone has a saved volume. The others have 0 and fall back to the base volume of 75.
  mixer.savedVol[3] = 60;
  UnmuteAllChannels();
  EXPECT_EQ(Muted(), std::vector<int>{});
  EXPECT_EQ(mixer.trackVol[1], 75);
  EXPECT_EQ(mixer.trackVol[3], 60);
  EXPECT_EQ(mixer.calls[0], "playervol 21 75 -1");
  EXPECT_EQ(mixer.calls[1], "volslider 1 100");
  // Each channel logs two entries, so channel 3 has indexes 4 and 5. Its volume 60 on a base of 75
  // puts the slider at 80.
  EXPECT_EQ(mixer.calls[5], "volslider 3 80");
}

TEST_F(ChannelMixingTest, AudioSongWithSecondTrack) {
  Song().SongKind = kAudioSong;
  mixer.secondTrack = true;
  // Different from the remembered start value of 80, so getting 70 back proves that the first
  // press stored it.
  Settings().AudioVol = 70;
  SoloChannel4();
  EXPECT_EQ(Settings().AudioVol, 0);
  SoloChannel4();
  EXPECT_EQ(Settings().AudioVol, 70);
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"slider 0", "playervol 1 0 -1", "slider 70",
                                                   "playervol 1 70 -1"}));
  // The song's volume was toggled instead, so the solo muted no channel.
  EXPECT_EQ(Muted(), std::vector<int>{});

  mixer.calls.clear();
  // Muted by hand to show that unmuting an audio song leaves the channel table alone.
  Channels().ChannelState[5].ChannelMute = true;
  mixer.red[5] = true;
  UnmuteAllChannels();
  EXPECT_EQ(Settings().AudioVol, 100);
  EXPECT_EQ(mixer.secondVol, 100);
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"slider 100", "slider2 100", "dblclick 0",
                                                   "playervol 1 100 -1"}));
  EXPECT_TRUE(Channels().ChannelState[5].ChannelMute);  // only the audio side changes
}

TEST_F(ChannelMixingTest, ChannelVolumes) {
  auto& s = Channels().ChannelState;
  // Volume 0 takes a channel out of the sending, so just the three set below may appear.
  for (int c = 1; c <= 16; ++c) s[c].ChannelVolume = 0;
  s[1].ChannelVolume = 100;  // 75 % of 100 at master 100
  s[10].ChannelVolume = 127;
  s[10].ChannelVolumePercent = 110;
  s[3].ChannelVolume = 90;
  s[3].ChannelVolumePercent = 50;
  SendChannelVolumes();
  // 75 is 4B and half of 90 is 45, or 2D. 110 percent of 127 is 139, capped to 7F.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 07 4B", "0:B2 07 2D", "0:B9 07 7F"}));

  Clear();
  ApplyVolumeFade(50);
  // 37.5 becomes 37 (25), 22.5 becomes 22 (16) and 69.85 becomes 69 (45). Capping channel 10
  // before the fade would have given 63, or 3F.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 07 25", "0:B2 07 16", "0:B9 07 45"}));

  // The style player's drums are left alone while its panel is shown.
  Clear();
  // Both conditions are needed: the style player running and its panel shown.
  styleBarLines.running = Ui().DrummerPanelShown = true;
  ApplyVolumeFade(100);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 07 4B", "0:B2 07 2D"}));
}

TEST_F(ChannelMixingTest, ChannelSetupSendsTheLockedValues) {
  auto& s = Channels().ChannelState;
  s[1].PanLock = true;
  s[1].ChannelPan = 20;
  s[1].ProgramLock = true;
  s[1].ChannelProgram = 5;
  s[1].BankMsb = 8;
  s[1].BankLsb = 1;
  s[1].Cutoff = 30;
  s[1].VibratoRate = 90;
  s[2].ProgramLock = true;
  s[2].ChannelProgram = 130;  // a user sound
  // Channels 3 and 10 get the same values, so the second half can show that the drum rule touches
  // channel 10.
  for (int c : {3, 10}) {
    s[c].ReverbLock = s[c].ChorusLock = s[c].Controller85Lock = true;
    s[c].ReverbSend = 40;
    s[c].ChorusSend = 10;
    s[c].Controller85 = 2;
  }
  SendChannelSetup();
  // Within channel 1 the order is pan, the two bank bytes, the program, then the sound controllers
  // 74 (4A) and 76 (4C). The other sound controllers still hold 64 and are left out.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 0A 14", "0:B0 00 08", "0:B0 20 01", "0:C0 05",
                                              "0:B0 4A 1E", "0:B0 4C 5A", "0:B2 5B 28", "0:B2 5D 0A",
                                              "0:B2 55 02", "0:B9 5B 28", "0:B9 5D 0A", "0:B9 55 02"}));
  // Program 130 on channel 2 is user sound 3, and it replaces the bank and program messages, so no
  // B1 or C1 appears above.
  EXPECT_EQ(sounds.userSounds, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_EQ(mixer.calls, std::vector<std::string>{"drumedit"});

  // The synth with its own drum effects: no reverb or chorus on channel 10.
  Clear();
  Settings().SoundFonts = -1;
  // Called after SoundFonts changes, so that the settings derived from it follow.
  DeriveRoutingSettings();
  Settings().drmeffmode = 1;
  SendChannelSetup();
  std::vector<std::string> drums;
  for (const std::string& m : Sent()) {
    // The port before the colon is cut off, so the check does not depend on where the synth's
    // messages go.
    if (m.compare(m.find(':') + 1, 2, "B9") == 0) drums.push_back(m.substr(m.find(':') + 1));
  }
  // Reverb (5B) and chorus (5D) are gone, while controller 85 (55) still goes out.
  EXPECT_EQ(drums, std::vector<std::string>{"B9 55 02"});
}

TEST_F(ChannelMixingTest, TransposeMidiSong) {
  Song().PlayIndex = 33;
  Channels().SetSounding(1, 60, true);
  Ui().SongEditorOpen = Ui().MusicSheetShown = true;
  mixer.secondTrack = true;
  Settings().MelodyBarMON = 2;
  Settings().AUDIOTUNE = 50;
  TransposeMidi(1);
  EXPECT_EQ(Song().Transpose, 1);
  EXPECT_FALSE(Song().SeekInProgress);
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 3C 00"});
  // The order matters: the key label, the chords, tracking from play index 33, the editor's score,
  // both sheets, then the second track at 1 + 50/100.
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"key 1", "chords 1", "track 33", "refresh", "sheet 0",
                                                   "sheet 1", "playerkey 17 1.500000"}));

  mixer.calls.clear();
  Ui().SongEditorOpen = Ui().MusicSheetShown = false;
  // The second track is still on, so the missing "playerkey" below is due to this setting.
  Settings().n2ndnotrn = true;
  TransposeMidi(-1);
  TransposeMidi(-1);
  EXPECT_EQ(Song().Transpose, -1);
  EXPECT_EQ(mixer.calls, (std::vector<std::string>{"key 0", "chords -1", "track 33", "key -1", "chords -1",
                                                   "track 33"}));

  mixer.calls.clear();
  // Each end is tried in its outward direction; the empty log shows that a refused step announces
  // nothing.
  Song().Transpose = 12;
  TransposeMidi(1);
  Song().Transpose = -12;
  TransposeMidi(-1);
  EXPECT_EQ(Song().Transpose, -12);
  EXPECT_TRUE(mixer.calls.empty());
}

// The tick moves the play index while the performer changes the key (ThreadSanitizer sees a
// read outside the engine lock).
TEST_F(ChannelMixingTest, TransposeReadsThePlayIndexUnderTheEngineLock) {
  // Atomic, because one thread writes it while the other reads it without the engine mutex.
  std::atomic<bool> playing{true};
  std::thread tick([&] {
    while (playing) {
      std::lock_guard lock(EngineMutex());
      ++Song().PlayIndex;
    }
  });
  // Steps up and down alternate, so 200 calls stay between 0 and 1 and end where they began.
  for (int i = 0; i < 200; ++i) TransposeMidi(i % 2 ? -1 : 1);
  // Cleared before the join, which would otherwise wait forever for the loop to end.
  playing = false;
  tick.join();
  EXPECT_EQ(Song().Transpose, 0);
}

// With chords the players' pitch and the chord list follow; without, the web page's pitch.
TEST_F(ChannelMixingTest, TransposeAudioStaysWithinTwelve) {
  struct Case {
    // key is the value before the step and want the one after; an empty calls list means that the
    // step must be refused in silence.
    bool chords; int key; int step; int want; std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {true, 0, 1, 1, {"key 1", "audiotranspose", "chords 1"}},
      {true, -3, -1, -4, {"key -4", "audiotranspose", "chords -1"}},
      {true, 12, 1, 12, {}},
      {true, -12, -1, -12, {}},
      {false, 4, 1, 5, {"key 5", "youtube"}},
  };
  for (const Case& c : cases) {
    mixer.audioKey = c.key;
    mixer.calls.clear();
    TransposeAudio(c.step, c.chords);
    EXPECT_EQ(mixer.audioKey, c.want) << c.chords << " " << c.key;
    EXPECT_EQ(mixer.calls, c.calls) << c.chords << " " << c.key;
    // The audio key and the MIDI song's key are separate, and this one must not move.
    EXPECT_EQ(Song().Transpose, 0);
  }
}

TEST_F(ChannelMixingTest, PanicReleasesClosesTheDevicesAndReopensThePorts) {
  struct StreamLog : QuietAudioPlayerSide {
    void CloseSoundFontPlayer(int player) override { closed.push_back(player); }
    std::vector<int> closed;
  } audio;
  // Takes the mixer's place so that the closed players can be recorded.
  AudioPlayerSideSlot.Set(&audio);
  Channels().SetSounding(3, 64, true);
  Settings().ModalitaNoteOff = 0;
  MidiPanicReopen();
  // The release of note 64 (40) on channel 3 is the first message out. The port reads open again
  // afterwards.
  EXPECT_EQ(Sent().at(0), "0:92 40 00");
  EXPECT_FALSE(Channels().Sounding(3, 64));
  EXPECT_EQ(GetMidiOutState(0), "OPEN");
  Settings().SoundFonts = -1;
  DeriveRoutingSettings();
  MidiPanicReopen();
  // Exactly one entry, so the first reopening, made without the synth, closed no stream.
  EXPECT_EQ(audio.closed, std::vector<int>{13});  // the synth's SoundFont stream
  // The local fake dies at the end of this body, so the slot must point to the mixer again before
  // the tear-down runs.
  AudioPlayerSideSlot.Set(&mixer);
}

TEST_F(ChannelMixingTest, CoverListUsesTheLanguagesTexts) {
  // One text is translated; the other styles must fall back to their English names, in the order
  // of the table.
  InterfaceTexts().Set("rock", "Roccia");
  FillCoverList();
  FillCoverList();  // filled again, never appended
  EXPECT_EQ(mixer.cover, (std::vector<std::string>{"CLEAR", "Normal style", "Unplugged", "Jazz", "Roccia",
                                                   "Dance", "Piano", "Vintage", "Melodies", "Live band",
                                                   "Blues", "Electro Music"}));
}

}  // namespace
}  // namespace tb::testing
