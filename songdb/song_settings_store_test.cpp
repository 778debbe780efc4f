// Saving a song's settings in its row, and reading them back with the song parameter loaders.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_song_state.h"
#include "midi/song_model.h"
#include "settings/companion_files.h"
#include "settings/program_settings.h"
#include "songdb/audio_song_params.h"
#include "songdb/booked_song.h"
#include "songdb/drum_note_map.h"
#include "songdb/midi_song_params.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_settings.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/song_state.h"
#include "songdb/test_support.h"
#include "songdb/song_settings_store.h"
#include "songdb/songdb_events.h"
#include "testing/registrations.h"

namespace tb {
namespace {

// The audio side with a multitrack song loaded or not.
struct TrackAudioSide : testing::QuietSongLoadEngines {
  // Read afresh at each call, so a test can switch between a plain and a multitrack song after the
  // fixture has registered this object.
  bool MultitrackMode() override { return multitrack; }
  bool multitrack = false;
};

// Gives each test the song database of its base class, an audio side it can steer and a record of
// the notices shown. Tests set the program state, save, and then check either the raw column bytes
// or what the loaders make of them.
class SongSettingsStore : public testing::SongDbTest {
 protected:
  // The base volume must be set before the channels are reset, because a channel left at 75 is
  // stored as 255 and not as 76; the MIDI test counts on that for channel 1. One audio object
  // serves both slots.
  SongSettingsStore() {
    registrations.Add(AudioPlayerSideSlot, &audio);
    registrations.Add(SongLoadMutesSlot, &audio);
    Settings().BaseMidiVol = 75;
    Settings().BaseMtkVol = 75;
    Settings().allowMMout = true;
    Settings().BattuteMetronomo = 0;
    Channels().reset();  // from the base volume above
    InitDrumPadNotes();
    QObject::connect(&songdb::Events(), &songdb::SongDbEvents::SettingsSavedNoticeShown, &context,
                     [this](const std::string& text) { notices.push_back(text); });
  }

  // A row with a stored tempo of 120 and every other column at its default.
  int32_t Row() {
    const int32_t id = static_cast<int32_t>(AddSong("song"));
    // The stored tempo is the base for a saved ratio: 120 at a ratio of 0.8 gives a TempoP of 96.
    // A test that saves without loading first sets StoredTempo itself if it checks a MIDI tempo.
    Open()->Execute("UPDATE Songs SET Tempo = 120 WHERE ID = ?1", {dao::Value(id)});
    return id;
  }
  // SQLite binds values but not column names, so the name is spliced into the statement. Its case
  // does not matter there: trackPan and TrackPan read the same column.
  dao::Value Column(int32_t id, const std::string& name) const {
    return Open()->Scalar("SELECT " + name + " FROM Songs WHERE ID = ?1", {dao::Value(id)});
  }
  // Slots count from 1, as the channels do, so slot 1 is byte 0. The cast keeps a byte of 255 from
  // comparing as -1 where char is signed, and at() throws when the column is shorter than the
  // slot.
  uint8_t Slot(int32_t id, const std::string& name, size_t slot) const {
    return static_cast<uint8_t>(Column(id, name).RawBytes().at(slot - 1));
  }
  // The lock ends with the function, so a test can save right afterwards without holding the
  // engine mutex.
  static void Kind(SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  }
  // The number indexes the array unshifted, so Ch(5) belongs with slot 5 of a per-channel column.
  // The tests hold the engine mutex around their use of it.
  static ChannelEntry& Ch(int n) { return Channels().ChannelState[n]; }
  // Every column of the row as stored, to see what a save left alone.
  std::vector<dao::Value> WholeRow(int32_t id) const {
    // The values stand in the order of Columns(), which lets a test name a changed value by its
    // index.
    std::vector<dao::Value> values;
    for (const std::string& c : Columns()) values.push_back(Column(id, c));
    return values;
  }

  TrackAudioSide audio;
  // Context of the signal connections: Qt drops them when this object is destroyed, so none
  // outlives the fixture.
  QObject context;
  std::vector<std::string> notices;
  // Declared last and therefore destroyed first, while the audio object whose address it was given
  // still exists.
  tb::testing::Registrations registrations;
};

// The state is set by hand, saved and checked byte by byte, then emptied and loaded again. The
// byte checks are needed beside the reload, since a saver and a loader that shared one wrong code
// would still agree with each other.
TEST_F(SongSettingsStore, AMidiSongComesBackAsItWasSaved) {
  const int32_t id = Row();
  CurrentSongSlot().Id = id;
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 1;
    Song().MasterMidiVolume = 100;
    Song().TempoRatio = 0.8;
    Ch(10).ChannelMute = Ch(1).ChannelMute = true;
    Ch(2).ChannelVolumePercent = 100;
    Ch(3).KeyShift = -3;
    Ch(4).ProgramLock = true;
    Ch(4).ChannelProgram = 5;
    Ch(4).BankMsb = 2;
    Ch(4).BankLsb = 0;
    Ch(5).PanLock = true;
    Ch(5).ChannelPan = 20;
    Ch(5).Cutoff = 63;
    Ch(5).Timbre = 64;
    Ch(6).MfxLock = true;
    Ch(6).MfxPreset = 0;
    Ch(7).MfxLock = true;
    Ch(7).MfxPreset = 12;
    Ch(8).NoTranspose = true;
    Ch(9).ChannelVolumePercent = 38;  // code 39, an apostrophe
    Ch(9).Controller85Lock = true;
    Ch(9).Controller85 = 30;
    Ch(11).OutputChannel = 3;
    Channels().DrumPartSwitch.fill(1);
    Channels().DrumPartSwitch[2] = 0;
  }
  // The notice gives the song's key less this master shift: 1 - 3 = -2.
  Ui().MasterTransposition = 3;
  SongSettings& s = CurrentSongSettings();
  s.StoredTempo = 120;
  s.EffectAmount = {40, 0, 0, 0};
  s.EffectPreset = {3, 1, 1, 1};
  s.SecondTrackOffset = 20;
  s.QuantizeGrid = 2;
  s.ChordOffset = -4;
  s.PrecountBars = 2;
  Drums().EditRows[2] = DrumEditRow{38, 40, 80};

  SaveSongSettingsToDatabase(0);
  ASSERT_EQ(notices, std::vector<std::string>{"Virtually saved!  (Choff :1,10  Tempo :96  Key Transpose :-2 Volume :100)"});
  EXPECT_EQ(Column(id, "ChOff").AsText(), "1,10");
  EXPECT_EQ(Column(id, "TempoP").AsLong(), 96);
  EXPECT_EQ(Slot(id, "TrackVol", 1), 255);  // the base volume
  // Volumes are stored one higher than their value, so 100 becomes 101 and 38 becomes 39. An
  // apostrophe would end a text literal in SQL, so channel 9 shows that such a byte reaches the
  // row unchanged.
  EXPECT_EQ(Slot(id, "TrackVol", 2), 101);
  EXPECT_EQ(Slot(id, "TrackVol", 9), 39);
  // Key shifts are centred on 64, so -3 gives 61. A shift of 0, as on channel 1, is written as 255
  // and not as 64.
  EXPECT_EQ(Slot(id, "trackKey", 3), 61);
  EXPECT_EQ(Slot(id, "trackKey", 1), 255);
  EXPECT_EQ(Slot(id, "trackCut", 5), 64);
  // A timbre of 64 counts as nothing to store, while the cutoff of 63 on the same channel is
  // stored as 64.
  EXPECT_EQ(Slot(id, "trackTim", 5), 255);
  // The column holds two bytes per channel, 16 slots apart: channel 4 has its MSB in slot 4, where
  // 2 is stored as 3, and its LSB in slot 20.
  EXPECT_EQ(Slot(id, "trackBANK", 4), 3);
  EXPECT_EQ(Slot(id, "trackBANK", 20), 255);  // a bank of 0
  EXPECT_EQ(Slot(id, "trackBANK", 5), 255);   // no program set
  // The preset of channel n sits in slot 15 + n, so channels 6 and 7 use slots 21 and 22. A preset
  // goes in as it is, except that 0 becomes 254; 255 tells that the channel has no MFX lock, as
  // slot 20 does for channel 5.
  EXPECT_EQ(Slot(id, "DrumEX1", 21), 254);    // MFX on, preset 0
  EXPECT_EQ(Slot(id, "DrumEX1", 22), 12);
  EXPECT_EQ(Slot(id, "DrumEX1", 20), 255);
  EXPECT_EQ(Slot(id, "DrumEX1", 5), 40);
  EXPECT_EQ(Slot(id, "DrumEX1", 7), 255);  // an amount of 0
  EXPECT_EQ(Slot(id, "DrumEX1", 32), 129);
  // Each drum part takes four bytes, the fourth being its switch. Index 2 is switched off and puts
  // 254 in slot 12; index 0 is still on and puts 255 in slot 4. Slot 1 is filled although only the
  // row at index 2 was edited.
  EXPECT_EQ(Slot(id, "DrumEdit", 1), 35);  // a changed row writes every row
  EXPECT_EQ(Slot(id, "DrumEdit", 12), 254);
  EXPECT_EQ(Slot(id, "DrumEdit", 4), 255);
  EXPECT_EQ(Slot(id, "DrumEX2", 11), 3);
  // Bit n - 1 stands for channel n, so channel 8 alone gives 128.
  EXPECT_EQ(Column(id, "Extra2").AsLong(), 1 << 7);

  // The loader finds the same state.
  Channels().reset();
  {
    std::lock_guard lock(EngineMutex());
    Song().reset();
  }
  // Song, channels, settings and drum rows are all emptied before the load; otherwise the checks
  // below could pass on the values the test itself had set.
  CurrentSongSettings().reset();
  InitDrumPadNotes();
  LoadMidiSongParams();
  std::lock_guard lock(EngineMutex());
  // The master shift is still 3 here, and the song's own key comes back as 1, not as the -2 of the
  // notice.
  EXPECT_EQ(Song().Transpose, 1);
  EXPECT_EQ(Song().MasterMidiVolume, 100);
  // The ratio is worked out again from whole tempos, 96 / 120, hence the tolerance.
  EXPECT_NEAR(Song().TempoRatio, 0.8, 1e-6);
  EXPECT_EQ(Ch(2).ChannelVolumePercent, 100);
  // Slot 1 held 255, so the channel falls back to the base volume.
  EXPECT_EQ(Ch(1).ChannelVolumePercent, 75);
  EXPECT_EQ(Ch(9).ChannelVolumePercent, 38);
  EXPECT_EQ(Ch(3).KeyShift, -3);
  EXPECT_TRUE(Ch(4).ProgramLock);
  EXPECT_EQ(Ch(4).ChannelProgram, 5);
  EXPECT_EQ(Ch(4).BankMsb, 2);
  EXPECT_TRUE(Ch(5).PanLock);
  EXPECT_EQ(Ch(5).ChannelPan, 20);
  EXPECT_EQ(Ch(5).Cutoff, 63);
  EXPECT_TRUE(Ch(6).MfxLock);
  EXPECT_EQ(Ch(6).MfxPreset, 0);
  EXPECT_EQ(Ch(7).MfxPreset, 12);
  EXPECT_TRUE(Ch(8).NoTranspose);
  EXPECT_FALSE(Ch(7).NoTranspose);
  EXPECT_EQ(Ch(9).Controller85, 30);
  EXPECT_EQ(Ch(11).OutputChannel, 3);
  EXPECT_EQ(Channels().DrumPartSwitch[2], 0);
  EXPECT_EQ(Channels().DrumPartSwitch[3], 1);
  EXPECT_EQ(Drums().EditRows[2].Target, 40);
  EXPECT_EQ(Drums().EditRows[2].Dynamics, 80);
  EXPECT_EQ(CurrentSongSettings().SecondTrackOffset, 20);
  EXPECT_EQ(CurrentSongSettings().EffectAmount[0], 40);
  EXPECT_EQ(CurrentSongSettings().EffectPreset[0], 3);
  EXPECT_EQ(CurrentSongSettings().QuantizeGrid, 2);
  EXPECT_EQ(CurrentSongSettings().ChordOffset, -4);
  EXPECT_EQ(CurrentSongSettings().PrecountBars, 2);
}

TEST_F(SongSettingsStore, AStoredTempoSurvivesRepeatedSaves) {
  // 108 / 120 as a float ratio is a hair below 0.9: each save must not lose a beat.
  const int32_t id = Row();
  Open()->Execute("UPDATE Songs SET TempoP = 108 WHERE ID = ?1", {dao::Value(id)});
  CurrentSongSlot().Id = id;
  // Each round loads what the round before it stored, so a loss would add up. If 120 times a ratio
  // just below 0.9 were simply cut to a whole number, 108 would become 107 and the next round
  // would start from there.
  for (int round = 0; round < 3; ++round) {
    LoadMidiSongParams();
    SaveSongSettingsToDatabase(0);
    EXPECT_EQ(Column(id, "TempoP").AsLong(), 108) << round;
  }
  // A song whose tempo was never stored takes the file's first tempo, as a whole number.
  CurrentSongSettings().StoredTempo = 0;
  {
    std::lock_guard lock(EngineMutex());
    // Here the fraction is dropped, not rounded: 120.7 gives 120, not 121. StoredTempo takes the
    // same whole number, so that later ratios refer to the tempo in the row.
    Song().TempoBpm[0] = 120.7;
    Song().TempoRatio = 1.0;
  }
  SaveSongSettingsToDatabase(0);
  EXPECT_EQ(Column(id, "TempoP").AsLong(), 120);
  EXPECT_EQ(CurrentSongSettings().StoredTempo, 120);
}

TEST_F(SongSettingsStore, CodesOfTheSecondTrackAndTheAudioTempo) {
  const int32_t id = Row();
  Kind(kAudioSong);
  struct Case { int32_t offset; uint8_t code; };
  // The code is 127 plus a tenth of the offset: 20 gives 129 and -20 gives 125. Offsets of -10, 0
  // and 10 are all written as 255, so 10 does not become 128. The half step of -25, at 124.5, ends
  // as 124.
  for (Case c : {Case{-10, 255}, Case{0, 255}, Case{10, 255}, Case{20, 129}, Case{-20, 125}, Case{-25, 124}}) {
    CurrentSongSettings().SecondTrackOffset = c.offset;
    // Passing the ID makes this row the current song's, which the saves with 0 further down rely
    // on.
    SaveSongSettingsToDatabase(id);
    EXPECT_EQ(Slot(id, "DrumEX1", 32), c.code) << c.offset;
  }
  struct Tempo { float ratio; int64_t stored; };
  // The audio tempo is a percentage, with halves going to the even number: 112.5 gives 112 and
  // 87.5 gives 88. Both ratios are exact in binary, so these are true halves and not the result of
  // a float error.
  for (Tempo t : {Tempo{1.125f, 112}, Tempo{0.875f, 88}, Tempo{1.0f, 100}}) {
    AudioState().TempoRatio = t.ratio;
    SaveSongSettingsToDatabase(0);
    EXPECT_EQ(Column(id, "TempoP").AsLong(), t.stored) << t.ratio;
  }
  // A second-track volume of 0 is kept as 1, in the row and in the program.
  CurrentSongSettings().SecondTrackVolume = 0;
  SaveSongSettingsToDatabase(0);
  EXPECT_EQ(Slot(id, "DrumEX1", 3), 1);
  EXPECT_EQ(CurrentSongSettings().SecondTrackVolume, 1);
}

// Changes settings that would normally be written, with the locks on, and compares the row before
// and after. The second half lifts the output lock and turns on the one for the drum parts.
TEST_F(SongSettingsStore, TheLocksAndSettingsLeaveTheirFieldsAlone) {
  const int32_t id = Row();
  CurrentSongSlot().Id = id;
  Settings().allowMMout = false;
  Settings().BattuteMetronomo = 2;
  Ui().CheckOutTracks = true;
  CurrentSongSettings().PrecountBars = 4;
  {
    std::lock_guard lock(EngineMutex());
    Ch(1).OutputChannel = 5;
  }
  CurrentSongSettings().PortKept[1] = true;
  const std::vector<dao::Value> before = WholeRow(id);
  SaveSongSettingsToDatabase(0);
  const std::vector<dao::Value> after = WholeRow(id);
  const std::vector<std::string> names = Columns();
  for (size_t i = 0; i < names.size(); ++i) {
    // This comparison is case-sensitive, unlike a column name in SQL, so the names must be spelled
    // as Columns() gives them; a name that matched nothing would go unchecked.
    if (names[i] == "TrackOut" || names[i] == "DrumEX2" || names[i] == "VolEX1") {
      EXPECT_TRUE(after[i] == before[i]) << names[i];
    }
  }
  // The drum-part lock writes back the codes the song came with.
  Ui().CheckOutTracks = false;
  Ui().CheckLockDmPartOff = true;
  // The switches below are all on, which would store 255, so finding 254 in slot 4 proves that the
  // code was taken from here.
  CurrentSongSettings().DrumPartState[0] = 254;
  {
    std::lock_guard lock(EngineMutex());
    Channels().DrumPartSwitch.fill(1);
  }
  SaveSongSettingsToDatabase(0);
  EXPECT_EQ(Slot(id, "DrumEdit", 4), 254);
  EXPECT_EQ(Slot(id, "DrumEdit", 1), 255);  // no row changed
  // The output was chosen before the first save but is stored only now that CheckOutTracks is off,
  // even though allowMMout is still false.
  EXPECT_EQ(Slot(id, "DrumEX2", 1), 5);
}

// One row per kind of song, each starting from the defaults of Row(). The multitrack song is
// checked through its codes and through the audio loader, the others by comparing whole rows.
TEST_F(SongSettingsStore, AudioVideoAndWebVideoSongsWriteTheirOwnFields) {
  const int32_t id = Row();
  CurrentSongSlot().Id = id;
  Kind(kAudioSong);
  audio.multitrack = true;
  Ui().CheckLock = true;
  // The song came in centred at the base level; the performer then changed its tracks.
  MultitrackSong().TrackVolume.fill(75);
  MultitrackSong().TrackPan.fill(64);
  for (MultitrackTrackEntry& t : MultitrackTrack()) t.TrackVolume = 75;
  // The save takes the performer's values from these entries, while the loader puts them into
  // MultitrackSong(). That is why the checks after the reload look at the other object.
  MultitrackTrack()[0].TrackPan = 30;
  MultitrackTrack()[1].TrackVolume = 90;
  MultitrackTrack()[0].TrackNoTranspose = true;
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 2;
  }
  Settings().AudioVol = 80;
  CurrentSongSettings().Eq = {3, -2, 5};
  CurrentSongSettings().Gain = 120;
  CurrentSongSettings().Balance = -10;
  CurrentSongSettings().MpxMode = 1;
  CurrentSongSettings().MpxLevel = 70;
  // Kept from before the save, as the locked outputs are compared with whatever the row held and
  // not with a fixed code.
  const std::string atk = Column(id, "trackAtk").RawBytes();
  SaveSongSettingsToDatabase(0);
  EXPECT_EQ(notices.back(), "Virtually saved!  (Key Transpose :2  Volume :80)");
  EXPECT_EQ(Column(id, "Extra2").AsLong(), 1);
  // Tracks are indexed from 0 and slots from 1. Track 0 has its pan of 30 stored as 31 and track 1
  // its volume of 90 as 91; track 0 kept the base volume of 75, so its slot stays 255.
  EXPECT_EQ(Slot(id, "trackTim", 1), 31);
  EXPECT_EQ(Slot(id, "trackCut", 2), 91);
  EXPECT_EQ(Slot(id, "trackCut", 1), 255);
  EXPECT_EQ(Column(id, "trackAtk").RawBytes(), atk);  // the outputs are locked
  EXPECT_EQ(Slot(id, "DrumEX1", 13), 54);

  // The audio loader reads the same values back.
  AudioState().reset();
  CurrentSongSettings().reset();
  MultitrackSong().reset();
  // Moved away from the saved 80, so that the 80 expected after the load can only come from the
  // row.
  Settings().AudioVol = 100;
  LoadAudioSongParams(false);
  EXPECT_EQ(Settings().AudioVol, 80);
  EXPECT_EQ(CurrentSongSettings().Eq, (std::array<int32_t, 3>{3, -2, 5}));
  EXPECT_EQ(CurrentSongSettings().Gain, 120);
  EXPECT_EQ(CurrentSongSettings().Balance, -10);
  EXPECT_EQ(CurrentSongSettings().MpxMode, 1);
  EXPECT_EQ(CurrentSongSettings().MpxLevel, 70);
  EXPECT_EQ(MultitrackSong().TrackPan[0], 30);
  EXPECT_EQ(MultitrackSong().TrackVolume[1], 90);
  EXPECT_TRUE(MultitrackSong().TrackNoTranspose[0]);
  {
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Song().Transpose, 2);
  }

  // A plain audio song and a video song write none of the track fields.
  for (SongKind kind : {kAudioSong, kVideoSong}) {
    const int32_t other = Row();
    // The video song is saved with the multitrack mode on, to show that the mode alone does not
    // bring the track fields into the row.
    audio.multitrack = kind == kAudioSong ? false : true;
    Kind(kind);
    const std::vector<dao::Value> before = WholeRow(other);
    SaveSongSettingsToDatabase(other);
    const std::vector<dao::Value> after = WholeRow(other);
    const std::vector<std::string> names = Columns();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "Extra2" || names[i] == "TrackTim" || names[i] == "TrackCut" || names[i] == "TrackAtk") {
        EXPECT_TRUE(after[i] == before[i]) << names[i] << " kind " << int(kind);
      }
    }
  }

  // A web video writes exactly its three fields.
  const int32_t web = Row();
  Kind(kWebVideoSong);
  const std::vector<dao::Value> before = WholeRow(web);
  SaveSongSettingsToDatabase(web);
  const std::vector<dao::Value> after = WholeRow(web);
  const std::vector<std::string> names = Columns();
  // Holds the names in the order of Columns(), so the expected list must follow that order. A
  // field written with the value it already had does not show up here.
  std::vector<std::string> changed;
  for (size_t i = 0; i < names.size(); ++i) {
    if (after[i] != before[i]) changed.push_back(names[i]);
  }
  EXPECT_EQ(changed, (std::vector<std::string>{"Transpose", "Volume", "TrackCho"}));
}

// The piano's combination goes with every kind that stores a mixer, and comes back through the
// loaders; the edited locators go to the song editor, a document's too.
TEST_F(SongSettingsStore, ThePianoCombinationAndTheEditedLocators) {
  int locatorSaves = 0;
  std::vector<int> combis;
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::LocatorsSaveRequested, &context, [&] { ++locatorSaves; });
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::CombiChangeRequested, &context,
                   [&](uint8_t combi) { combis.push_back(combi); });
  Ui().PianoPanelShown = true;
  struct Case {
    SongKind kind;
    bool locked;
    int64_t stored;  // -1: left unwritten
  };
  std::vector<int32_t> ids;
  for (const Case& c : {Case{kMidiSong, false, 7}, Case{kAudioSong, false, 7}, Case{kMidiSong, true, -1}}) {
    // The IDs are kept because the first row, saved without the lock, is loaded again after the
    // loop.
    const int32_t id = ids.emplace_back(Row());
    CurrentSongSlot().Id = id;
    Kind(c.kind);
    Companion().CombinationLock = c.locked;
    Ui().PianoCombination = 7;
    SaveSongSettingsToDatabase(0);
    const dao::Value stored = Column(id, "VolEX2");
    // A null column is shown as -1, which tells a field left unwritten from a stored combination
    // of 0.
    EXPECT_EQ(stored.IsNull() ? -1 : stored.AsLong(), c.stored) << int(c.kind) << c.locked;
  }
  Companion().CombinationLock = false;
  // Cleared so that the 7 announced by the loader can only come from the row.
  Ui().PianoCombination = 0;
  Kind(kMidiSong);
  CurrentSongSlot().Id = ids[0];
  LoadMidiSongParams();
  EXPECT_EQ(combis, std::vector<int>{7});
  EXPECT_EQ(locatorSaves, 0);

  CurrentSongSettings().HasLocators = true;
  CurrentSongSettings().LocatorsEdited = true;
  // Three saves give two requests, as the one without a song asks for nothing. The flags are set
  // once before the loop, so the document's request also shows that the MIDI save before it left
  // them set.
  for (SongKind kind : {kMidiSong, kDocumentSong, kNoSong}) {
    Kind(kind);
    SaveSongSettingsToDatabase(0);
  }
  EXPECT_EQ(locatorSaves, 2);
}

TEST_F(SongSettingsStore, NothingHappensWithoutAnIdOrForADocument) {
  const int32_t id = Row();
  const std::vector<dao::Value> before = WholeRow(id);
  CurrentSongSlot().Id = 0;
  SaveSongSettingsToDatabase(0);
  Kind(kDocumentSong);
  SaveSongSettingsToDatabase(id);
  // The ID is taken over even though a document stores nothing.
  EXPECT_EQ(CurrentSongSlot().Id, id);
  EXPECT_TRUE(WholeRow(id) == before);
  EXPECT_TRUE(notices.empty());
}

// Saves with the process ending inside the update of field, as a kill would end it there.
void SaveEndingInside(const std::string& field) {
  // An SQL function and a TEMP trigger exist only on the connection that made them, so they are
  // put on the one the main window's data control holds, which the save must write through.
  dao::DataControl& data = DbControls().MainwData1;
  data.DatabaseName = GetDatabasePath(false);
  data.Refresh();
  dao::Database& db = *data.GetDatabase();
  // std::_Exit runs no destructors and no exit handlers, so nothing gets the chance to commit,
  // roll back or close the database on the way out.
  sqlite3_create_function(
      db.Handle(), "end_here", 0, SQLITE_UTF8, nullptr, [](sqlite3_context*, int, sqlite3_value**) { std::_Exit(0); },
      nullptr, nullptr);
  // An UPDATE OF trigger fires when the column is named in the statement, even if its value stays
  // the same. Being TEMP, it is not stored in the file and cannot catch the later save in the
  // parent process.
  db.ExecuteScript("CREATE TEMP TRIGGER end_here AFTER UPDATE OF " + field +
                   " ON main.Songs BEGIN SELECT end_here(); END");
  SaveSongSettingsToDatabase(0);
}

TEST_F(SongSettingsStore, ASaveCutShortLeavesTheLastSaveWhole) {
  const int32_t id = Row();
  CurrentSongSlot().Id = id;
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 5;
    Ch(5).PanLock = true;
    Ch(5).ChannelPan = 20;
  }
  CurrentSongSettings().ChordOffset = -4;
  const std::vector<dao::Value> before = WholeRow(id);
  // The first field, one in the middle and the last a MIDI song writes.
  for (const char* field : {"TempoP", "trackPan", "VolEX4"}) {
    // The child dies with its own copy of the program state, so each field starts from the same
    // settings and the same row. The parent then reads the file as the dead process left it.
    EXPECT_EXIT(SaveEndingInside(field), ::testing::ExitedWithCode(0), "") << field;
    EXPECT_TRUE(WholeRow(id) == before) << "a save ended inside " << field << " left a torn row";
  }
  // The same save, not cut short, changes the row.
  SaveSongSettingsToDatabase(0);
  EXPECT_FALSE(WholeRow(id) == before);
  EXPECT_EQ(Column(id, "Transpose").AsLong(), 5);
  // The pan of 20 is stored one higher, and its column is one of those the save was cut short in
  // above.
  EXPECT_EQ(Slot(id, "trackPan", 5), 21);
}

TEST_F(SongSettingsStore, AFieldThatCannotBeWrittenIsToldNotShownAsSaved) {
  // A song that left the database: nothing to write into.
  SaveSongSettingsToDatabase(999);
  // An assertion and not an expectation, because back() on an empty vector is undefined.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices.back(), "The song is no longer in the database: nothing saved");
  // An older database without the newest columns: the rest is written, the missing ones told.
  const std::string path = MakeOldDatabase("old.tb6pro");
  // Only these four columns are added, so TrackVol is the first field that has nowhere to go and
  // heads the list in the notice.
  Open(path)->ExecuteScript(
      "ALTER TABLE Songs ADD COLUMN TempoP INTEGER; ALTER TABLE Songs ADD COLUMN ChOff TEXT;"
      "ALTER TABLE Songs ADD COLUMN Transpose INTEGER; ALTER TABLE Songs ADD COLUMN Volume INTEGER;");
  // The save above went through the controls with the first database, so they are reset before the
  // working copy is switched.
  DbControls().reset();
  UseAsWorkingCopy(path);
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 4;
  }
  SaveSongSettingsToDatabase(1);
  ASSERT_EQ(notices.size(), 2u);
  // rfind from position 0 can match only at the start, so this checks the beginning of the notice
  // and leaves the rest of the list open.
  EXPECT_EQ(notices.back().rfind("Settings not saved: TrackVol, trackPCG", 0), 0u) << notices.back();
  EXPECT_EQ(notices.back().find("TempoP"), std::string::npos);
  // A missing column does not undo the others: the key is stored although the notice reports
  // failures.
  EXPECT_EQ(Open()->Scalar("SELECT Transpose FROM Songs WHERE ID = 1").AsLong(), 4);
}

}  // namespace
}  // namespace tb
