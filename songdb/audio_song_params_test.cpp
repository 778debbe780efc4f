/*
 * Runs LoadAudioSongParams on rows written to a test database and compares what comes out with the
 * decoded values expected. A test inserts a song with Row, then Load puts an id in the current
 * song slot and calls the reader. Results appear in two places: shared program state such as
 * CurrentSongSettings, Settings, Locators and MultitrackSong, and FakeAudioWindow, which hears the
 * signals and the player calls. Shared state outlives a single load, so tests often plant a value
 * first to prove that a load resets it or that a lock keeps it.
 */
#include "songdb/audio_song_params.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "audio/audio_song_state.h"
#include "audio/dj/dj_effects.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/database_controls.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_load_services.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "songdb/test_support.h"
#include "testing/call_log.h"
#include "testing/registrations.h"

namespace tb {
namespace {

// The main window, the audio player and the MIDI engine's mutes as the reader sees them:
// what it is told, in order.
struct FakeAudioWindow : testing::QuietAudioPlayerSide, SongLoadMutes {
  // These answer the reader's questions about the player side; as they stand they describe a song
  // outside multitrack mode on main player 1.
  bool multitrack = false, archive = false;
  int mainPlayer = 1, tracks = 0;
  std::map<songdb::Slider, int> sliders;
  std::map<midi::Caption, std::string> captions;
  std::map<int, int> lists;
  // Ordered record of the calls and the only member that Load empties; the maps keep the last
  // value heard across loads.
  testing::CallLog log;
  // Empty until the signal arrives. Checks give value_or the opposite of the expected value, so a
  // signal that never came fails the test instead of passing by default.
  std::optional<bool> panVisible, padsVisible;

  // Every connection has context as its receiver, so Qt drops them all when context is destroyed.
  // As the last member it goes first, while the maps and the log that the lambdas write to still
  // exist.
  FakeAudioWindow() {
    using E = songdb::SongDbEvents;
    E& ev = songdb::Events();
    QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                     [this](midi::Caption c, const std::string& t) { captions[c] = t; });
    QObject::connect(&ev, &E::SliderPositionSet, &context, [this](songdb::Slider s, int pos) { sliders[s] = pos; });
    QObject::connect(&ev, &E::EffectListIndexSet, &context, [this](int list, int index) { lists[list] = index; });
    QObject::connect(&ev, &E::EffectChangeGuardSet, &context, [this](bool on) { Call(on ? "guard on" : "guard off"); });
    // to_string promotes the uint8_t values to int, so they are logged as digits and not as raw
    // characters.
    QObject::connect(&ev, &E::MpxButtonsSet, &context,
                     [this](uint8_t a, uint8_t b) { Call("buttons " + std::to_string(a) + std::to_string(b)); });
    QObject::connect(&ev, &E::PanVisibilitySet, &context, [this](bool v) { panVisible = v; });
    QObject::connect(&ev, &E::SamplePadsVisibilitySet, &context, [this](bool v) { padsVisible = v; });
    // Changes program state instead of the log; the test reads the flag back from Ui().
    QObject::connect(&ev, &E::ChordsTranspositorShowRequested, &context,
                     [] { Ui().ChordsTranspositorVisible = true; });
    QObject::connect(&ev, &E::ChordOffsetRefreshRequested, &context, [this] { Call("refresh chord offset"); });
    QObject::connect(&ev, &E::CombiChangeRequested, &context,
                     [this](uint8_t combi) { Call("combi " + std::to_string(combi)); });
    QObject::connect(&ev, &E::PdfSongRequested, &context,
                     [this](const std::string& path, int page, int, bool linked, const std::string&) {
                       Call("pdf " + path + " " + std::to_string(page) + (linked ? " linked" : ""));
                     });
  }

  void Call(const std::string& c) { log.calls.push_back(c); }

  int CurrentMainPlayer() override { return mainPlayer; }
  bool MultitrackMode() override { return multitrack; }
  bool MultitrackArchive() override { return archive; }
  int MultitrackTrackCount() override { return tracks; }
  int MultitrackPlayer(int track) override {
    // The player numbers have gaps: track 2 is player 3 and track 3 is player 4, so the volume of
    // track 2 is looked up as "volume 3 50 -1". An index outside 0 to 15 gives player 0, which is
    // also the player of track 0.
    static constexpr int kMap[16] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 19, 20};
    return track >= 0 && track < 16 ? kMap[track] : 0;
  }
  // The brackets keep an empty list visible, as "mute []".
  void ApplyChannelMuteList(const std::string& list) override { Call("mute [" + list + "]"); }
  void UnmuteAllChannels() override {}
  void MarkMelodyChannelMuted(const std::string&) override {}
  void ApplyDxEchoPreset(int player, int preset, int amount, bool) override {
    Call("echo " + std::to_string(player) + " " + std::to_string(preset) + " " + std::to_string(amount));
  }
  void ApplyDxReverbPreset(int player, int preset, int amount, bool) override {
    Call("reverb " + std::to_string(player) + " " + std::to_string(preset) + " " + std::to_string(amount));
  }
  // Logs the transposition found in Song() at the moment of the call, so a reader that applied it
  // before storing it would log the old number. The mutex is recursive, so a caller that already
  // holds it on this thread does not deadlock.
  void ApplyAudioTranspose() override {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    Call("transpose " + std::to_string(Song().Transpose));
  }
  void SetAudioPlayerVolume(int player, int level, int factor) override {
    Call("volume " + std::to_string(player) + " " + std::to_string(level) + " " + std::to_string(factor));
  }
  void SetAudioPlayerGain(int player, int32_t gain) override {
    Call("gain " + std::to_string(player) + " " + std::to_string(gain));
  }
  void SetAudioPlayerBalance(int player, int32_t balance) override {
    Call("balance " + std::to_string(player) + " " + std::to_string(balance));
  }
  // The two switches are logged as adjacent digits: a on, b off and level 80 on player 1 reads
  // "mpx 1 10 80".
  void SetAudioMpxEffect(int player, bool a, bool b, int level) override {
    Call("mpx " + std::to_string(player) + " " + std::to_string(a) + std::to_string(b) + " " + std::to_string(level));
  }

 private:
  QObject context;
};

// Fixture that plugs the fake into the two service slots, writes song rows and runs the reader on
// them.
class AudioParams : public testing::SongDbTest {
 protected:
  // AudioVol 55 and BaseMtkVol 80 differ from the default volume of 100, so a check can tell a
  // reset value from one left alone or taken from the settings.
  AudioParams() {
    registrations.Add(AudioPlayerSideSlot, &main);
    registrations.Add(SongLoadMutesSlot, &main);
    Settings().AudioVol = 55;
    Settings().canGain = true;
    Settings().BaseMtkVol = 80;
    CurrentSongSlot() = SongEntry{};
  }
  // An audio song's row with the columns given as SQL after "SET", and blobs bound as ?1.. .
  int32_t Row(const std::string& set = "", std::vector<dao::Value> values = {}) {
    auto db = Open();
    db->Execute("INSERT INTO Songs (Title, File, Type) VALUES ('song', '/songs/song.mp3', 'MP3')", {});
    const int64_t id = db->Scalar("SELECT max(ID) FROM Songs").AsLong();
    if (!set.empty()) {
      // The id goes in last, so its parameter number is the size of the vector: with one blob at
      // ?1 the id is ?2, with no values it is ?1. The caller can number its own values from ?1
      // without allowing for the id.
      values.push_back(dao::Value(id));
      db->Execute("UPDATE Songs SET " + set + " WHERE ID = ?" + std::to_string(values.size()), values);
    }
    return static_cast<int32_t>(id);
  }
  // The log is cleared first, so counts and searches cover this load alone.
  void Load(int32_t id, bool webVideo = false) {
    main.log.calls.clear();
    CurrentSongSlot().Id = id;
    LoadAudioSongParams(webVideo);
  }
  // DrumEX1 with nothing stored but the given positions (1-based).
  static dao::Value Extras(std::initializer_list<std::pair<int, int>> set, size_t width = 32) {
    // 0xFF stands for nothing stored, so the filled blob is a row without extras and each pair
    // writes one code over it. Position 32 is byte 31. A position must lie between 1 and width,
    // because the string is indexed without a check.
    std::string b(width, '\xff');
    for (auto [pos, code] : set) b[static_cast<size_t>(pos - 1)] = static_cast<char>(code);
    return dao::Value::Blob(b);
  }
  static int32_t Transpose() {
    std::lock_guard<std::recursive_mutex> lock(EngineMutex());
    return Song().Transpose;
  }
  // Declared before registrations and so destroyed after it: the fake still exists while the
  // registrations that point to it are taken down.
  FakeAudioWindow main;
  tb::testing::Registrations registrations;
};

TEST_F(AudioParams, NoRowOrUnreadableDatabaseGivesTheDefaults) {
  // Start values unlike the defaults, so a field that the load leaves untouched shows up. Without
  // a row the transposition is MasterTransposition alone, hence the 2 expected below.
  Ui().MasterTransposition = 2;
  CurrentSongSettings().Gain = 130;
  CurrentSongSettings().Eq = {5, 6, 7};
  const int32_t missing = Row() + 100;
  // Round 0 uses id 0, round 1 an id 100 above the inserted row, and round 2 the same id with a
  // database name for which the test writes no file. All three must end alike.
  for (int round = 0; round < 3; ++round) {
    if (round == 2) DbControls().MainwData1.DatabaseName = program.Path("gone.tb6pro");
    Load(round == 0 ? 0 : missing);
    const SongSettings& s = CurrentSongSettings();
    EXPECT_FLOAT_EQ(s.TempoRatio, 1.0f) << round;
    EXPECT_EQ(Transpose(), 2) << round;
    EXPECT_EQ(main.captions[midi::Caption::Tonalita], "2");
    EXPECT_EQ(Settings().AudioVol, 100);
    EXPECT_EQ(s.Gain, 100);
    EXPECT_EQ(s.Balance, 0);
    EXPECT_EQ(s.Eq, (std::array<int32_t, 3>{}));
    // The whole vector is compared, so order counts too. The effects of main player 1 and
    // second-track player 17 go out between guard on and guard off, before transposition, gain,
    // balance, volume and mpx.
    EXPECT_EQ(main.log.calls,
              (std::vector<std::string>{"guard on", "echo 1 1 0", "reverb 1 1 0", "echo 17 1 0", "reverb 17 1 0",
                                        "guard off", "transpose 2", "gain 1 100", "balance 1 0", "volume 1 100 -1",
                                        "mpx 1 00 100", "buttons 00"}))
        << round;
    EXPECT_EQ(main.sliders[songdb::Slider::Mpx], 100);
    EXPECT_EQ(main.captions[midi::Caption::LblTempo], "N/A");
    EXPECT_FALSE(s.HasLocators);
    EXPECT_TRUE(main.panVisible.value_or(false));
  }

  // A web video sends neither transposition nor gain; the locks keep volume and gain.
  Ui().CheckLockVol = Ui().CheckLockGain = true;
  // Without the locks a load that finds no row would turn both 40 and 70 into 100. The kept volume
  // is still sent to the player.
  Settings().AudioVol = 40;
  CurrentSongSettings().Gain = 70;
  Load(0, true);
  EXPECT_EQ(main.log.CountPrefix("transpose"), 0);
  EXPECT_EQ(main.log.CountPrefix("gain"), 0);
  EXPECT_EQ(Settings().AudioVol, 40);
  EXPECT_EQ(CurrentSongSettings().Gain, 70);
  EXPECT_TRUE(main.log.Has("volume 1 40 -1"));
}

TEST_F(AudioParams, ExtrasDecodeByPosition) {
  // read is called after the load, so it sees the fresh value. The lambdas hold s by reference and
  // rely on CurrentSongSettings() being the same object for every load.
  struct Case { int pos, code; std::function<int()> read; int want; };
  const SongSettings& s = CurrentSongSettings();
  // The offset is (code - 127) * 10, so 126 gives -10 and 254 gives 1270. Balance is code - 64
  // held within -50 and 50, so 254 gives 190 and then 50. Mode and level are code - 1; an unknown
  // mode such as 253 becomes 0, and level codes 0 and 255 give 100. Volumes and the slider at
  // position 9 take the code as it is, and a list index is the stored preset less 1.
  const std::vector<Case> cases = {
      {32, 126, [&] { return s.SecondTrackOffset; }, -10},
      {32, 128, [&] { return s.SecondTrackOffset; }, 10},
      {32, 0, [&] { return s.SecondTrackOffset; }, -1270},
      {32, 254, [&] { return s.SecondTrackOffset; }, 1270},
      {32, 255, [&] { return s.SecondTrackOffset; }, 0},
      {13, 64, [&] { return s.Balance; }, 0},
      {13, 14, [&] { return s.Balance; }, -50},
      {13, 0, [&] { return s.Balance; }, -50},   // -64, held within the player's range
      {13, 254, [&] { return s.Balance; }, 50},
      {14, 2, [&] { return s.MpxMode; }, 1},
      {14, 3, [&] { return s.MpxMode; }, 2},
      {14, 254, [&] { return s.MpxMode; }, 0},   // mode 253: no variant
      {14, 0, [&] { return s.MpxMode; }, 0},
      {15, 51, [&] { return s.MpxLevel; }, 50},
      {15, 0, [&] { return s.MpxLevel; }, 100},
      {15, 255, [&] { return s.MpxLevel; }, 100},
      {3, 0, [&] { return s.SecondTrackVolume; }, 0},
      {3, 254, [&] { return s.SecondTrackVolume; }, 254},
      {3, 255, [&] { return s.SecondTrackVolume; }, 100},
      {4, 40, [&] { return s.SecondTrackMidiVolume; }, 40},
      {6, 3, [&] { return main.lists[0]; }, 2},
      {12, 255, [&] { return main.lists[3]; }, 0},
      {9, 77, [&] { return main.sliders[songdb::Slider::EfxSecond0]; }, 77},
  };
  for (const Case& c : cases) {
    Load(Row("DrumEX1 = ?1", {Extras({{c.pos, c.code}})}));
    EXPECT_EQ(c.read(), c.want) << "position " << c.pos << " code " << c.code;
  }

  // Effects go to the main player and to the second-track player with the lists held off.
  Load(Row("DrumEX1 = ?1", {Extras({{5, 30}, {6, 2}, {11, 9}, {12, 4}, {14, 2}, {15, 81}})}));
  // Positions 5 and 6 are the main player's echo amount and preset, 11 and 12 the second-track
  // player's reverb amount and preset. The pairs not stored go out as preset 1, amount 0. Further
  // on, code 2 at position 14 and 81 at 15 give mode 1 and level 80.
  const std::vector<std::string> want = {"guard on",        "echo 1 2 30",  "reverb 1 1 0", "echo 17 1 0",
                                         "reverb 17 4 9",   "guard off"};
  auto from = std::find(main.log.calls.begin(), main.log.calls.end(), "guard on");
  // Makes sure that from + 6 lies inside the log. If "guard on" is missing, find returns end(),
  // the distance is 0 and the test stops here instead of reading past the end.
  ASSERT_GE(std::distance(from, main.log.calls.end()), 6);
  EXPECT_EQ(std::vector<std::string>(from, from + 6), want);
  EXPECT_TRUE(main.log.Has("mpx 1 10 80"));
  EXPECT_TRUE(main.log.Has("buttons 10"));

  // Nothing stored, or a short text: every value keeps its reset value.
  for (const dao::Value& ex : {Extras({}), Extras({{3, 20}}, 3), dao::Value()}) {
    // A leftover balance planted in each round shows that the load resets the field even when the
    // row has nothing for it.
    CurrentSongSettings().Balance = 9;
    Load(Row("DrumEX1 = ?1", {ex}));
    EXPECT_EQ(s.MpxLevel, 100);
    EXPECT_EQ(s.MpxMode, 0);
    EXPECT_EQ(s.Balance, 0);
    EXPECT_EQ(s.SecondTrackMidiVolume, 100);
    EXPECT_EQ(s.SecondTrackOffset, 0);
    EXPECT_EQ(s.EffectPreset, (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(s.EffectAmount, (std::array<int32_t, 4>{}));
  }
  // Checked after the loop, so it speaks for the last case, the Null column; the three-byte blob
  // carries code 20 at this very position.
  EXPECT_EQ(s.SecondTrackVolume, 100);
}

TEST_F(AudioParams, RowValuesTempoVolumeGainAndEqualiser) {
  const SongSettings& s = CurrentSongSettings();
  struct Tempo { const char* set; float ratio; };
  // TempoP is a percentage, so 85 gives 0.85. Null, 0 and text that is no number all leave the
  // ratio at 1.
  for (auto c : {Tempo{"TempoP = 100", 1.0f}, Tempo{"TempoP = 85", 0.85f}, Tempo{"TempoP = NULL", 1.0f},
                 Tempo{"TempoP = 0", 1.0f}, Tempo{"TempoP = 'fast'", 1.0f}}) {
    Load(Row(c.set));
    EXPECT_FLOAT_EQ(s.TempoRatio, c.ratio) << c.set;
  }
  // Equaliser, vocal remover and gain are numbers at the start of their texts.
  struct Num { const char* label; dao::Value stored; int want; };
  // Halves round to the even neighbour: -3.5 becomes -4 and 2.5 becomes 2. Leading blanks and
  // trailing text are passed over, and content without a leading number gives 0.
  for (const Num& c : {Num{"12", dao::Value("12"), 12}, Num{"-3.5 dB", dao::Value(" -3.5 dB"), -4},
                       Num{"2.5", dao::Value("2.5"), 2}, Num{"abc", dao::Value("abc"), 0},
                       Num{"integer", dao::Value(7), 7}, Num{"bytes 255", dao::Value::Blob("\xff\xff"), 0},
                       Num{"bytes 45", dao::Value::Blob("45"), 45}, Num{"null", dao::Value(), 0}}) {
    // One parameter fills three columns, so a single load checks three settings. Eq[1] stays 0
    // because none of these columns feeds it.
    Load(Row("TrackVol = ?1, TrackPan = ?1, TrackRev = ?1", {c.stored}));
    EXPECT_EQ(s.Eq[0], c.want) << c.label;
    EXPECT_EQ(s.Eq[1], 0);
    EXPECT_EQ(s.Eq[2], c.want);
    EXPECT_EQ(s.VocalRemover, c.want);
  }
  // A stored gain of 0 counts as none and gives 100.
  Load(Row("TrackCho = '0'"));
  EXPECT_EQ(s.Gain, 100);
  EXPECT_TRUE(main.log.Has("gain 1 100"));
  Load(Row("TrackCho = '140'"));
  EXPECT_EQ(main.sliders[songdb::Slider::CHGain], 140);
  // Locked while the gain is 140, so the 20 in the next row must be ignored.
  Ui().CheckLockGain = true;
  Load(Row("TrackCho = '20'"));
  EXPECT_EQ(s.Gain, 140);
  Ui().CheckLockGain = false;

  // Volume: a missing one is 100, a stored one the song's; the lock keeps AudioVol.
  struct Vol { const char* set; int want; };
  // 99999 is not cut down to some upper limit: like Null and plain text it counts as missing and
  // gives 100.
  for (auto c : {Vol{"Volume = NULL", 100}, Vol{"Volume = 70", 70}, Vol{"Volume = 99999", 100},
                 Vol{"Volume = 'loud'", 100}}) {
    Load(Row(c.set));
    EXPECT_EQ(Settings().AudioVol, c.want) << c.set;
    EXPECT_EQ(main.sliders[songdb::Slider::AudioVol], c.want) << c.set;
    EXPECT_TRUE(main.log.Has("volume 1 " + std::to_string(c.want) + " -1")) << c.set;
  }
  Ui().CheckLockVol = true;
  Settings().AudioVol = 33;
  Load(Row("Volume = 90"));
  EXPECT_EQ(Settings().AudioVol, 33);

  // A value that does not convert never stops the others; a web video still gets the mixer.
  Ui().MasterTransposition = -2;
  Ui().CheckLockVol = false;
  // The Transpose text falls back to 0, which leaves MasterTransposition's -2, while the columns
  // beside it still load. Code 74 at position 13 is balance 74 - 64 = 10. The final true makes it
  // a web video: no transposition is sent, but volume, gain, balance, mpx and effects are.
  Load(Row("Transpose = 'up', Title = 'Été', Tempo = 96, VolEx4 = 3, Extra1 = X'FFFFFFFF', DrumEX1 = ?1",
           {Extras({{13, 74}})}),
       true);
  EXPECT_EQ(Transpose(), -2);
  EXPECT_EQ(s.BaseTransposition, -2);
  EXPECT_EQ(s.Title, "Été");
  EXPECT_EQ(s.KeyText, "-");
  EXPECT_EQ(main.captions[midi::Caption::LblTempo], "96");
  EXPECT_EQ(main.captions[midi::Caption::LabelSignature], "N/A");
  EXPECT_TRUE(Ui().ChordsTranspositorVisible);
  EXPECT_TRUE(main.log.Has("refresh chord offset"));
  EXPECT_EQ(main.log.CountPrefix("transpose"), 0);
  for (const char* sent : {"volume 1 100 -1", "gain 1 100", "balance 1 10", "mpx 1 00 100", "echo 1 1 0"}) {
    EXPECT_TRUE(main.log.Has(sent)) << sent;
  }
  Load(Row("Transpose = 3"));
  // The stored 3 plus the master's -2 gives 1, sent this time because the song is not a web video.
  EXPECT_TRUE(main.log.Has("transpose 1"));
}

TEST_F(AudioParams, LinkedMediaByItsEnding) {
  const SongSettings& s = CurrentSongSettings();
  // Both files are really written, and their mixed-case endings show that case does not matter
  // when the ending is compared.
  const std::string mp3 = program.Write("second.Mp3", "x"), kar = program.Write("melody.KAR", "x");
  struct Case { std::string media; uint8_t videoMode; std::string linked, second; bool audio, midi, video, pdf; };
  // Audio and MIDI media go to SecondTrackFile and leave LinkedMedia empty. An audio file that is
  // not on disk still sets SecondTrackPresent but leaves SecondTrackFile empty. VideoASSt 4 keeps
  // the WMV clip from being linked, while MediaCopy holds the stored path in every case.
  for (const Case& c : {Case{mp3, 0, "", mp3, true, false, false, false},
                        Case{kar, 0, "", kar, false, true, false, false},
                        Case{"/gone/second.wav", 0, "", "", true, false, false, false},
                        Case{"/v/clip.mp4", 0, "/v/clip.mp4", "", false, false, true, false},
                        Case{"/v/clip.WMV", 4, "", "", false, false, false, false},
                        Case{"/p/cover.jpg", 0, "/p/cover.jpg", "", false, false, false, false},
                        Case{"/d/score.pdf", 0, "/d/score.pdf", "", false, false, false, true}}) {
    Settings().VideoASSt = c.videoMode;
    Load(Row("Media = ?1", {dao::Value(c.media)}));
    EXPECT_EQ(s.LinkedMedia, c.linked) << c.media;
    EXPECT_EQ(s.MediaCopy, c.media) << c.media;
    EXPECT_EQ(s.SecondTrackFile, c.second) << c.media;
    EXPECT_EQ(s.SecondTrackPresent, c.audio) << c.media;
    EXPECT_EQ(s.SecondTrackMidi, c.midi) << c.media;
    EXPECT_EQ(s.VideoPlays && s.MixBlock, c.video) << c.media;
    EXPECT_EQ(s.LinkedPdf, c.pdf) << c.media;
  }
  // The log covers only the last load, so this check needs the PDF case to stay last in the list.
  EXPECT_TRUE(main.log.Has("pdf /d/score.pdf 1 linked"));
}

TEST_F(AudioParams, BookedSongValuesWinAndTheFlagIsConsumed) {
  Ui().MasterTransposition = 1;
  BookedSong().Starting = true;
  // Expected back unchanged: a booked transposition already has MasterTransposition in it, so the
  // 1 is not added again and the result is -4, not -3.
  BookedSong().Transposition = -4;
  // The tempo sync brings the booked song to the playing deck's 125 BPM from its own 100.
  AudioState().TempoRatio = 1.0f;
  DjDecks().DeckBpm = {125, 100};
  // 125 / 100 gives the ratio 1.25, which must win over the 90 percent in the row.
  ASSERT_TRUE(SyncNextTempo(2, 0));
  BookedSong().MelodyMuted = true;
  // The booked song's locators wait in the Next fields; starting it must carry them to the current
  // ones under the same index.
  Locators().NextStartLocator = 2;
  Locators().NextEndLocator = 3;
  Locators().Next[2].Position = 4000;
  // Loaded as a web video, which otherwise sends no transposition; a booked start sends it all the
  // same.
  Load(Row("Transpose = 5, TempoP = 90"), true);
  const SongSettings& s = CurrentSongSettings();
  EXPECT_EQ(Transpose(), -4);
  EXPECT_EQ(s.BaseTransposition, -4);
  EXPECT_EQ(main.captions[midi::Caption::Tonalita], "-4");
  EXPECT_TRUE(main.log.Has("transpose -4"));  // whatever the song plays in
  EXPECT_FLOAT_EQ(s.TempoRatio, 1.25f);
  EXPECT_EQ(Locators().StartLocator, 2);
  EXPECT_EQ(Locators().EndLocator, 3);
  EXPECT_EQ(Locators().Current[2].Position, 4000);
  EXPECT_FALSE(BookedSong().MelodyMuted);
  EXPECT_FALSE(BookedSong().Starting);

  // With Starting consumed the row counts again: 5 plus the master's 1 is 6, the ratio is 0.9, and
  // the end locator taken over from the booking is back to 0.
  Load(Row("Transpose = 5, TempoP = 90"));
  EXPECT_EQ(Transpose(), 6);
  EXPECT_FLOAT_EQ(s.TempoRatio, 0.9f);
  EXPECT_EQ(Locators().EndLocator, 0);
}

TEST_F(AudioParams, StoredLocatorsLoad) {
  // The flag in the song row goes with a row in Locatori, tied to the song by ID_SONG; Loc1 and
  // Name1 end up at index 1 of Current.
  const int32_t id = Row("Locators = TRUE");
  Open()->Execute("INSERT INTO Locatori (ID_SONG, Loc1, Name1, StartLoc, EndLoc) VALUES (?1, 2500, 'Chorus', 1, 0)",
                  {dao::Value(id)});
  Load(id);
  EXPECT_TRUE(CurrentSongSettings().HasLocators);
  EXPECT_EQ(Locators().Current[1].Position, 2500);
  EXPECT_EQ(Locators().Current[1].Name, "Chorus");
}

TEST_F(AudioParams, MultitrackTracksTakeTheirColumns) {
  main.multitrack = true;
  main.tracks = 4;
  main.mainPlayer = 0;
  Settings().AudioVol = 55;
  Settings().Rout[1] = 2;  // the main output routed: no song balance goes to the player
  // 0xFF again means nothing stored, and other codes are one higher than their value: volume 51 is
  // 50, output 3 is 2. Pan code 200 becomes 199, whose balance is held at 50. pan[5] belongs to a
  // track beyond the four loaded, so nothing may be sent for it.
  std::string pan(16, '\xff'), vol(16, '\xff'), out(16, '\xff');
  pan[0] = 1, pan[1] = static_cast<char>(200), pan[5] = 40;
  vol[1] = 1, vol[2] = 51;
  out[3] = 3;
  // Extra2 is a bit mask by track: 5 is binary 101, so tracks 0 and 2 are not transposed.
  const int32_t id = Row("TrackTim = ?1, TrackCut = ?2, TrackAtk = ?3, Extra2 = 5, Volume = 90",
                         {dao::Value::Blob(pan), dao::Value::Blob(vol), dao::Value::Blob(out)});
  Load(id);
  const MultitrackSongState& m = MultitrackSong();
  EXPECT_EQ(m.TrackPan[0], 0);
  EXPECT_EQ(m.TrackVolume[1], 0);
  EXPECT_EQ(m.TrackVolume[2], 50);
  EXPECT_EQ(m.TrackVolume[0], 80);  // BaseMtkVol
  EXPECT_EQ(m.TrackOutput[3], 2);
  EXPECT_TRUE(m.TrackOwnOutput[3]);
  EXPECT_FALSE(m.TrackOwnOutput[0]);
  // The row's volume is kept as a separate scale; the players still get the track's own figure, 50
  // for track 2 and not 45.
  EXPECT_EQ(m.VolumeScale, 90);
  EXPECT_TRUE(m.TrackNoTranspose[0] && m.TrackNoTranspose[2] && !m.TrackNoTranspose[1]);
  // Pan and volume to the four loaded tracks' players only, balance within range.
  EXPECT_EQ(main.log.CountPrefix("balance"), 4);
  EXPECT_EQ(main.log.CountPrefix("volume"), 4);
  // Pan 0 is sent as balance -50 and a track without a stored pan as 0; for track 3 that is player
  // 4.
  for (const char* sent : {"balance 0 -50", "volume 0 80 -1", "balance 1 50", "volume 1 0 -1", "volume 3 50 -1",
                           "balance 4 0"}) {
    EXPECT_TRUE(main.log.Has(sent)) << sent;
  }
  EXPECT_EQ(CurrentSongSettings().Balance, 0);  // the tracks' pans are not the song's balance
  EXPECT_EQ(main.log.CountPrefix("transpose"), 1);
  EXPECT_TRUE(main.log.Has("mute []"));
  EXPECT_FALSE(main.panVisible.value_or(true));
  EXPECT_FALSE(main.padsVisible.value_or(true));

  // With the output devices locked the outputs stay as they are.
  Ui().CheckLock = true;
  // Differs from the 2 stored in the row, so it shows that the row's output was not taken. The
  // own-output flag left by the previous load must go as well.
  MultitrackSong().TrackOutput[3] = 1;
  Load(id);
  EXPECT_EQ(m.TrackOutput[3], 1);
  EXPECT_FALSE(m.TrackOwnOutput[3]);
}

TEST_F(AudioParams, PianoTakesTheStoredCombi) {
  Ui().PianoPanelShown = true;
  Load(Row("VolEx2 = 7"));
  EXPECT_TRUE(main.log.Has("combi 7"));
  // With no row the combi is still requested, as 0, so the 7 of the previous song does not stay.
  Load(0);
  EXPECT_TRUE(main.log.Has("combi 0"));
}

}  // namespace
}  // namespace tb
