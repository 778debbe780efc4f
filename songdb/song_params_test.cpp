/*
 * Checks how a song's stored columns become channel, tempo, volume, drum, locator and media state,
 * and how the booked song and a multitrack header are read. Most tests write a row as SQL, load it
 * by ID and compare the global state with worked values. FakeMainWindow stands in for the engines
 * and records the events sent to the controls. The drum map and mask conversions are tested
 * without a database.
 */
#include <fstream>
#include <functional>
#include <map>
#include <mutex>

#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "audio/dj/dj_effects.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/drum_note_map.h"
#include "songdb/midi_song_params.h"
#include "songdb/multitrack_header.h"
#include "songdb/song_load_services.h"
#include "songdb/song_locators.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "songdb/test_support.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"

namespace tb {
namespace {

// The main window and the MIDI engine's mutes as the reader sees them.
struct FakeMainWindow : testing::QuietSongLoadEngines {
  std::map<midi::Caption, std::string> captions;
  // Calls in the order they came; the tests look at the last one.
  std::vector<std::string> calls;
  std::array<int, 8> checkDrum{};
  // -1 is no slider position, so it shows that no event has come yet.
  int midiVolSlider = -1;

  FakeMainWindow() {
    using E = songdb::SongDbEvents;
    // All connections use context as receiver, so they end with the fake and no later event
    // reaches a destroyed object.
    QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                     [this](midi::Caption c, const std::string& t) { captions[c] = t; });
    QObject::connect(&songdb::Events(), &E::SliderPositionSet, &context, [this](songdb::Slider s, int pos) {
      // Events of the other sliders are dropped, so they cannot overwrite the position under test.
      if (s == songdb::Slider::MidiVol) midiVolSlider = pos;
    });
    QObject::connect(&songdb::Events(), &E::CheckDrumSet, &context,
                     [this](int part, int value) { checkDrum[part] = value; });
    QObject::connect(&songdb::Events(), &E::MidiFileAnalysisRequested, &context,
                     [this](const std::string& path, bool take) {
                       // The suffix records the second argument, which lets one string comparison
                       // check both.
                       calls.push_back("analyse " + path + (take ? " markers" : ""));
                     });
  }
  void ApplyChannelMuteList(const std::string& list) override { calls.push_back("mute " + list); }

 private:
  QObject context;
};

class SongParams : public testing::SongDbTest {
 protected:
  SongParams() {
    // One object fills both slots: it inherits the quiet audio side and the mute interface.
    registrations.Add(AudioPlayerSideSlot, &main);
    registrations.Add(SongLoadMutesSlot, &main);
    // 75 is what a channel volume that is not stored must come out as; it differs from 100, the
    // fallback of the master volume.
    Settings().BaseMidiVol = 75;
    Settings().MidiDevice0ForFirstDefaultWindow = 2;
    Channels().reset();  // from the base volume above
  }
  // A MIDI song row; each column given as SQL text after "SET".
  int32_t Song_(const std::string& set) {
    const int64_t id = AddSong("song");
    // The text goes into the statement as it stands, so a test can set NULL, blobs or several
    // columns at once.
    if (!set.empty()) Open()->Execute("UPDATE Songs SET " + set + " WHERE ID = ?1", {dao::Value(id)});
    return static_cast<int32_t>(id);
  }
  void Load(int32_t id) {
    CurrentSongSlot().Id = id;
    LoadMidiSongParams();
  }
  // A 16-byte code string with channel 1 holding code and the rest not stored.
  static dao::Value First(uint8_t code, size_t width = 16) {
    // 0xFF marks a channel as not stored, so the other channels must come out with their defaults.
    std::string b(width, '\xff');
    b[0] = static_cast<char>(code);
    return dao::Value::Blob(b);
  }
  ChannelEntry& Ch(int n) { return Channels().ChannelState[n]; }
  // Declared before registrations: members are destroyed in reverse order, so the fake outlives
  // the object that registered it.
  FakeMainWindow main;
  tb::testing::Registrations registrations;
};

TEST_F(SongParams, PerChannelCodesDecodeByTheTable) {
  // The value is fetched through a function because it has to be read after the load, not when the
  // table is built.
  struct Case { const char* column; uint8_t code; std::function<int()> read; int want; };
  // Most codes are the value plus one, so that 81 gives volume 80 and 9 gives bank 8; keys are
  // centred on 64, so 52 gives -12. Value and lock are packed into one number as value * 10 +
  // lock: program code 5 gives 41, program 4 and locked, while pan code 255 gives 640, the centre
  // 64 and unlocked.
  const std::vector<Case> cases = {
      {"TrackVol", 81, [&] { return Ch(1).ChannelVolumePercent; }, 80},
      {"TrackVol", 255, [&] { return Ch(1).ChannelVolumePercent; }, 75},
      {"TrackVol", 0, [&] { return Ch(1).ChannelVolumePercent; }, 75},
      {"TrackKey", 64, [&] { return Ch(1).KeyShift; }, 0},
      {"TrackKey", 66, [&] { return Ch(1).KeyShift; }, 2},
      {"TrackKey", 52, [&] { return Ch(1).KeyShift; }, -12},
      {"TrackKey", 255, [&] { return Ch(1).KeyShift; }, 0},
      {"TrackPan", 1, [&] { return Ch(1).ChannelPan * 10 + Ch(1).PanLock; }, 1},
      {"TrackPan", 255, [&] { return Ch(1).ChannelPan * 10 + Ch(1).PanLock; }, 640},
      {"TrackPan", 254, [&] { return Ch(1).ChannelPan * 10 + Ch(1).PanLock; }, 2531},  // value 253
      {"TrackPCG", 255, [&] { return Ch(1).ChannelProgram * 10 + Ch(1).ProgramLock; }, 2540},
      {"TrackPCG", 5, [&] { return Ch(1).ChannelProgram * 10 + Ch(1).ProgramLock; }, 41},
      {"TrackDec", 11, [&] { return Ch(1).Controller85 * 10 + Ch(1).Controller85Lock; }, 101},
      {"TrackMDL", 255, [&] { return Ch(1).VelocityOffset; }, 64},
      {"trackBANK", 9, [&] { return Ch(1).BankMsb; }, 8},
  };
  for (const Case& c : cases) {
    const int32_t id = Song_("");
    // The bank column is given 32 bytes, the others 16. The value is bound as a blob because codes
    // such as 255 are not valid text.
    Open()->Execute(std::string("UPDATE Songs SET ") + c.column + " = ?1 WHERE ID = ?2",
                    {First(c.code, std::string(c.column) == "trackBANK" ? 32 : 16), dao::Value(id)});
    Load(id);
    EXPECT_EQ(c.read(), c.want) << c.column << " code " << int(c.code);
  }
  // The other channels of those rows read as not stored.
  EXPECT_EQ(Ch(2).ChannelPan, 64);
  EXPECT_FALSE(Ch(2).PanLock);
}

TEST_F(SongParams, ShortEmptyAndNullChannelTextsReadAsNotStored) {
  // The key blob has ten bytes, so channel 16 lies beyond its end and must read as not stored,
  // like the empty and the NULL column.
  for (const char* set : {"TrackKey = X'41424344454647484950', TrackVol = X''", "TrackKey = NULL, TrackVol = NULL"}) {
    Load(Song_(set));
    EXPECT_EQ(Ch(16).KeyShift, 0) << set;
    EXPECT_EQ(Ch(1).ChannelVolumePercent, 75) << set;
  }
  EXPECT_EQ(Ch(16).ChannelPan, 64);
}

TEST_F(SongParams, TempoVolumeKeyAndExtras) {
  struct Case { const char* set; float ratio; const char* shown; int stored; };
  // The ratio is TempoP / Tempo: 132 / 120 = 1.1. Equal tempos and a NULL TempoP both give 1 and
  // show "-", but the NULL leaves the stored tempo at 0. A Tempo of 0 counts as 100, so 110 gives
  // 1.1.
  for (auto c : {Case{"Tempo = 120, TempoP = 132", 1.1f, "132", 120}, Case{"Tempo = 120, TempoP = 120", 1, "-", 120},
                 Case{"Tempo = 120, TempoP = NULL", 1, "-", 0}, Case{"Tempo = 0, TempoP = 110", 1.1f, "110", 100}}) {
    Load(Song_(c.set));
    EXPECT_FLOAT_EQ(static_cast<float>(Song().TempoRatio), c.ratio) << c.set;
    // The player's step follows the ratio: at 1.1 it is the clock period and a tenth more.
    EXPECT_FLOAT_EQ(static_cast<float>(Song().StepMs), static_cast<float>(ClockPeriodMs()) * c.ratio) << c.set;
    EXPECT_EQ(main.captions[midi::Caption::LbLtempo2], c.shown) << c.set;
    EXPECT_EQ(CurrentSongSettings().StoredTempo, c.stored) << c.set;
  }
  Load(Song_("Volume = NULL"));
  EXPECT_EQ(main.midiVolSlider, 100);  // an empty volume is 100, not silence
  // The slider holds the master volume within its range, and the engine takes what it holds.
  struct Vol { const char* set; int held; };
  // 300 and -5 lie outside the slider's range and end at its limits; 100 passes unchanged.
  for (auto c : {Vol{"Volume = 300", 100}, Vol{"Volume = -5", 0}, Vol{"Volume = 100", 100}}) {
    Load(Song_(c.set));
    EXPECT_EQ(Song().MasterMidiVolume, c.held) << c.set;
    EXPECT_EQ(main.midiVolSlider, c.held) << c.set;
  }
  // Locked, the master volume stays and a reset takes the slider's position.
  Song().MasterMidiVolume = 42;
  Ui().CheckLockMidiVol = true;
  Load(Song_("Volume = 90"));
  EXPECT_EQ(Song().MasterMidiVolume, 42);
  // A third value, neither the 42 in the engine nor the 90 in the row, so the result shows where
  // the reset took it from.
  Ui().SliderMidiVolPos = 64;
  ResetChannelParams(true);
  EXPECT_EQ(Song().MasterMidiVolume, 64);
  EXPECT_EQ(Settings().MidiVol, 64);
  // Unlocked again before the loads below.
  Ui().CheckLockMidiVol = false;
  EXPECT_EQ(CurrentSongSettings().KeyText, "-");

  std::string ex1(32, '\xff');
  ex1[5] = 3;                  // effect preset A: third entry
  // Style bytes are stored plus one: 5 and 7 give 4 and 6. The third is left at 0xFF and stays
  // 255.
  ex1[12] = 5, ex1[13] = 7;    // style bytes 0 and 1
  ex1[15] = 254;               // MFX of channel 1 given as 254: preset 0, kept
  ex1[31] = 0;                 // offset -1270 ms
  std::string ex2(32, '\xff');
  // Output channels are stored as they are, without the plus one: 10 means channel 10. 0 and 200
  // are no channels, so channels 2 and 3 keep their own numbers.
  ex2[0] = 10, ex2[1] = 0, ex2[2] = 200;  // output channel 10; out of range keeps its own
  std::string drum(32, '\xff');
  drum[3] = static_cast<char>(254);  // drum part 0 off
  // Bytes 4 and 5 become source and target of edit row 2, again without the plus one.
  drum[4] = 36, drum[5] = 38, drum[6] = 50;
  const int32_t id = Song_("Transpose = -3, ChOff = '4,10', VolEX1 = 2, VolEX4 = 3");
  // The blobs are bound as parameters, as they hold zero and 0xFF bytes.
  Open()->Execute("UPDATE Songs SET DrumEX1 = ?1, DrumEX2 = ?2, DrumEdit = ?3 WHERE ID = ?4",
                  {dao::Value::Blob(ex1), dao::Value::Blob(ex2), dao::Value::Blob(drum), dao::Value(id)});
  Settings().BattuteMetronomo = 0;
  Load(id);
  const SongSettings& s = CurrentSongSettings();
  EXPECT_EQ(s.StyleBytes, (std::array<uint8_t, 3>{4, 6, 255}));
  EXPECT_TRUE(s.StyleFlag);
  EXPECT_EQ(s.SecondTrackOffset, -1270);
  EXPECT_EQ(Ch(1).MfxPreset, 0);
  EXPECT_TRUE(Ch(1).MfxLock);
  EXPECT_EQ(Ch(1).OutputChannel.load(), 10);
  EXPECT_EQ(Ch(2).OutputChannel.load(), 2);
  EXPECT_EQ(Ch(3).OutputChannel.load(), 3);
  EXPECT_EQ(Song().Transpose, -3);
  EXPECT_EQ(s.PrecountBars, 2);
  EXPECT_EQ(s.ChordOffset, 3);
  // The check box works the other way round from the switch: a part that is off has its box at 1
  // and its DrumPartSwitch at 0.
  EXPECT_EQ(main.checkDrum[0], 1);
  EXPECT_EQ(Channels().DrumPartSwitch[0], 0);
  // Part 1 was not stored and stays on.
  EXPECT_EQ(Channels().DrumPartSwitch[1], 1);
  EXPECT_EQ(Drums().EditRows[2].Source, 36);
  EXPECT_EQ(Drums().EditRows[2].Target, 38);
  EXPECT_EQ(Drums().EditRows[3].Source, 37);  // the pad list's start value stays
  EXPECT_EQ(main.calls.back(), "mute 4,10");
  // The list is kept in the settings as well as sent to the engine, so both places are checked.
  EXPECT_EQ(s.MutedChannels, "4,10");
}

// Covers a load without a row and one with a row, with channel 3 locked in both.
TEST_F(SongParams, NoRowGivesTheResetAndLockedChannelsKeepTheirSound) {
  // Neither value is a default, so a reset that touched the locked channel would show.
  Ch(3).ChannelProgram = 19;
  Ch(3).ChannelVolumePercent = 33;
  Ui().ChannelLocked[3] = true;
  // ID 0 has no row, so the load ends with the reset values.
  Load(0);
  EXPECT_EQ(Ch(1).BankLsb, 32);
  EXPECT_EQ(Ch(1).ChannelVolumePercent, 75);
  EXPECT_EQ(Ch(3).ChannelProgram, 19);
  EXPECT_EQ(Ch(3).ChannelVolumePercent, 33);
  EXPECT_EQ(main.checkDrum, (std::array<int, 8>{}));

  // Code 5 for all sixteen channels means program 4: channel 4 takes it, while the locked channel
  // 3 keeps 19 and still gets its program lock.
  Load(Song_("TrackPCG = X'05050505050505050505050505050505'"));
  EXPECT_EQ(Ch(3).ChannelProgram, 19);
  EXPECT_TRUE(Ch(3).ProgramLock);  // the song file's program changes are dropped
  EXPECT_EQ(Ch(4).ChannelProgram, 4);
}

TEST_F(SongParams, LinkedMediaByItsEnding) {
  // The mixed-case ending checks that upper and lower case make no difference.
  const std::string mp3 = program.Write("second.Mp3", "x");
  Load(Song_("Media = '" + mp3 + "'"));
  EXPECT_TRUE(CurrentSongSettings().SecondTrackPresent);
  EXPECT_EQ(CurrentSongSettings().SecondTrackFile, mp3);
  // An MP3 becomes the second track, so it must not also remain as linked media; MediaCopy still
  // holds the path.
  EXPECT_EQ(CurrentSongSettings().LinkedMedia, "");
  EXPECT_EQ(CurrentSongSettings().MediaCopy, mp3);
  // Under this setting the clip is not linked, and neither the playing flag nor the mix block may
  // be set.
  Settings().VideoASSt = 4;
  Load(Song_("Media = '/v/clip.mp4'"));
  EXPECT_EQ(CurrentSongSettings().LinkedMedia, "");
  EXPECT_FALSE(CurrentSongSettings().VideoPlays || CurrentSongSettings().MixBlock);
}

TEST_F(SongParams, LocatorsFromTheirRowWithFlagsAndAttachments) {
  const int32_t id = Song_("Locators = TRUE");
  auto db = Open();
  // The 30-character LocStruct has two flags per locator and then ten third flags. Loc3 is NULL to
  // check that an empty position reads as 0 and does not stop the fields after it.
  db->Execute("INSERT INTO Locatori (ID_SONG, Loc1, Loc2, Loc3, Name1, StartLoc, EndLoc, LocStruct) "
              "VALUES (?1, 100, 200, NULL, 'Intro', 1, 2, ?2)",
              {dao::Value(id), dao::Value("12x3xxxxxxxxxxxxxxxx0123456789")});
  // CRLF line ends, so a \r that was not trimmed would show in the last field. The second line has
  // an empty path but enough fields to count as an attachment.
  tb::testing::WriteBytes(Paths().StoreFolderPath + "/" + std::to_string(id) + ".locimg",
                     "\"/img/a.jpg\",\"\",2,0,0\r\n\"\",\"\",0,0,0\r\n");
  Load(id);
  const LocatorState& l = Locators();
  EXPECT_TRUE(CurrentSongSettings().LocatorsLoaded);
  EXPECT_EQ(l.Current[1].Position, 100);
  EXPECT_EQ(l.Current[3].Position, 0);
  EXPECT_EQ(l.Current[1].Name, "Intro");
  // Locator 1 takes characters 0, 1 and 20 of the text: "1", "2" and "0".
  EXPECT_EQ(l.Current[1].Flag1 + l.Current[1].Flag2 + l.Current[1].Flag3, "120");
  EXPECT_EQ(l.Current[2].Flag1 + l.Current[2].Flag2, "x3");
  // Character 29, the last of the text, which checks the upper end of the third flags.
  EXPECT_EQ(l.Current[10].Flag3, "9");
  EXPECT_EQ(l.StartLocator, 1);
  EXPECT_EQ(l.Attachments[1].Path, "/img/a.jpg");
  EXPECT_EQ(l.Attachments[1].KeyShift, "2");
  EXPECT_EQ(l.Attachments[2].KeyShift, "0");

  // 29 characters and none: neither is a length that can be split, so the flags must be "x", not
  // parts of the text.
  for (const char* locStruct : {"12345678901234567890123456789", ""}) {
    db->Execute("UPDATE Locatori SET LocStruct = ?1", {dao::Value(locStruct)});
    Load(id);
    EXPECT_EQ(Locators().Current[1].Flag1 + Locators().Current[1].Flag2, "xx") << locStruct;
  }
}

TEST_F(SongParams, OlderLocatorTableGetsItsFlagsColumn) {
  const int32_t id = Song_("Locators = TRUE");
  auto db = Open();
  // Takes the column away to get the table as older databases have it.
  db->TableDefs("Locatori").Delete("LocStruct");
  db->Execute("INSERT INTO Locatori (ID_SONG, Loc1) VALUES (?1, 7)", {dao::Value(id)});
  Load(id);
  // The position is read in the same load that finds the column missing, so the repair costs no
  // data.
  EXPECT_EQ(Locators().Current[1].Position, 7);
  EXPECT_EQ(Locators().Current[1].Flag1, "x");
  // Looked up through a newly opened database, so the column is seen in the stored table and not
  // just in the handle above.
  EXPECT_EQ(Open()->TableDefs("Locatori").Field("LocStruct").Size, 255);
}

TEST_F(SongParams, BookedSongLineAndLookups) {
  // The key is stored as bytes with a trailing blank, which has to be trimmed from the text shown.
  const int32_t id = Song_("Tempo = 0, TempoP = 110, Transpose = 5, Extra1 = X'43236D20'");
  NextSongSlot() = SongEntry{"Next", "/songs/next.kar", "kar", id, ListSlot{3}, 0, ""};
  LoadBookedSongInfo();
  EXPECT_NEAR(DjDecks().NextTempoRatio, 1.1, 1e-9);
  // A stored tempo of 0 is shown as 100 for a MIDI file, the base its ratio is worked out from:
  // 110 / 100 = 1.1.
  EXPECT_EQ(main.captions[midi::Caption::LblTempo_2], "100");
  EXPECT_EQ(main.captions[midi::Caption::LblTempo2_2], "110");
  EXPECT_EQ(BookedSong().KeyText, "C#m");
  // The row has no locators, so the analysis is asked to take the file's markers.
  EXPECT_EQ(main.calls.back(), "analyse /songs/next.kar markers");

  // The same columns read differently for audio: no base tempo is known, hence "N/A", and TempoP
  // 95 is shown as a percentage. The upper-case kind checks that case does not matter.
  NextSongSlot() = SongEntry{"Mp3", "/a/b.mp3", "MP3", Song_("Tempo = 0, TempoP = 95"), kBookingListSlot, 3, ""};
  LoadBookedSongInfo();
  EXPECT_EQ(main.captions[midi::Caption::LblTempo_2], "N/A");
  EXPECT_EQ(main.captions[midi::Caption::LblTempo2_2], "95%");
  EXPECT_EQ(BookedSong().Transposition, 3);  // the booking list's own value

  EXPECT_EQ(GetSongFileById(id), "/songs/song.mid");
  // An ID without a row gives an empty path, not an error.
  EXPECT_EQ(GetSongFileById(9999), "");
}

// A booked MP3 without locators in the database takes the ones of its file's own block.
TEST_F(SongParams, BookedAudioSongTakesItsFilesLocators) {
  const std::string file = program.path() + "/booked.mp3";
  // The block stands between two equal tags, each locator as position|name|/. The two bytes before
  // it look like the start of an MP3 frame, so the block has to be found inside the file.
  std::ofstream(file, std::ios::binary) << "\xFF\xFB<TB5LOCAT>1500|Chorus|/<TB5LOCAT>";
  NextSongSlot() = SongEntry{"Mp3", file, "MP3", Song_(""), ListSlot{3}, 0, ""};
  LoadBookedSongInfo();
  EXPECT_EQ(Locators().Next[1].Position, 1500);
  EXPECT_EQ(Locators().Next[1].Name, "Chorus");
  // The current song's locators must stay as they are while the next song is read.
  EXPECT_EQ(Locators().Current[1].Position, 0);
}

TEST(DrumNoteMap, NamesTargetsAndPads) {
  InitDrumNoteMap();
  // Names are padded to 24 characters. The octave is note / 12 - 1 and the rest picks the tone: 36
  // gives C 2, 127 gives 10 - 1 = 9 with rest 7, G 9.
  EXPECT_EQ(Drums().Names[36], "(C 2) Kick Drum 1       ");
  EXPECT_EQ(Drums().Names[0], "(C -1)                  ");
  EXPECT_EQ(Drums().Names[127], "(G 9)                   ");
  EXPECT_EQ(Drums().Names[24], "(C 1)* HHEnh.Close      ");
  EXPECT_EQ(Drums().Names[114], "(F# 8)* SnareBrushRim St");
  // At first each note maps to itself at volume 100; one note from the middle stands for the
  // table.
  EXPECT_EQ(Channels().DrumMap[50], 50);
  EXPECT_EQ(Channels().DrumNoteVolume[50], 100);
  InitDrumPadNotes();
  EXPECT_EQ(Drums().EditRows[7].Source, 42);
  EXPECT_EQ(Drums().EditRows[12].Target, 57);
  ResetDrumNoteParams();
  EXPECT_EQ(Drums().Params.TargetKey[99], 99);
  EXPECT_EQ(Drums().Params.Pitch[99], 64);
}

TEST(MaskConversions, UnpackAndPack) {
  std::array<bool, 17> channels{};
  // 5 has bits 0 and 2 set. The array of 17 counts from 1, so these are channels 1 and 3.
  int32_t mask = 5;
  UnpackMaskToBools(mask, channels, false);
  EXPECT_TRUE(channels[1] && channels[3] && !channels[2] && !channels[4] && !channels[16]);
  std::array<bool, 16> tracks{};
  mask = 65535;
  UnpackMaskToBools(mask, tracks, true);
  // With true as the last argument the mask is used up: it must be 0 afterwards. The array of 16
  // counts from 0, so its first and last elements are bits 0 and 15.
  EXPECT_EQ(mask, 0);
  EXPECT_TRUE(tracks[0] && tracks[15]);
  std::array<bool, 17> ends{};
  ends[1] = ends[16] = true;
  // Elements 1 and 16 become bits 0 and 15: 1 + 32768 = 32769. With -1 below, elements 0 and 15
  // give the same mask.
  EXPECT_EQ(PackBoolsToMask(ends, 0), 32769);
  std::array<bool, 16> zeroBased{};
  zeroBased[0] = zeroBased[15] = true;
  EXPECT_EQ(PackBoolsToMask(zeroBased, -1), 32769);
}

TEST_F(SongParams, MultitrackHeaderNamesOnlyFilesOfTheTempFolder) {
  struct Case { const char* name; bool kept; };
  // A separator of either kind, a bare ".." or a blank name is refused. Two dots inside a plain
  // name are allowed, and the blanks around it are trimmed.
  for (const Case& c : {Case{"../../outside.jpg", false}, Case{"sub/cover.jpg", false}, Case{"..", false},
                        Case{"a\\b.jpg", false}, Case{"   ", false}, Case{" cover..jpg ", true}}) {
    SetTmtHeaderReader([&](const std::string&) {
      TmtHeader h;
      h.MediaFile = h.TextFile = c.name;
      return h;
    });
    // The header fills just what the song lacks, so the previous round's result has to go first.
    CurrentSongSettings().LinkedMedia.clear();
    CurrentSongSettings().LinkedTextFile.clear();
    ReadMultitrackHeader();
    const std::string expected = c.kept ? Paths().TempFolderPath + "/cover..jpg" : "";
    EXPECT_EQ(CurrentSongSettings().LinkedMedia, expected) << c.name;
    EXPECT_EQ(CurrentSongSettings().LinkedTextFile, expected) << c.name;
  }
  // Removes the reader: it refers to a loop variable that no longer exists.
  SetTmtHeaderReader(nullptr);
}

TEST_F(SongParams, MultitrackHeaderFillsOnlyWhatTheSongLacks) {
  SetTmtHeaderReader([](const std::string&) {
    TmtHeader h;
    // Trailing blanks imitate padded header fields; the author made of zero bytes must read as
    // empty, not as five characters.
    h.Title = "Header title   ";
    h.Interpreter = "Header singer ";
    h.Author = std::string(5, '\0');
    h.MediaFile = "cover.jpg  ";
    h.LocatorNames[0] = "Verse";
    h.LocatorPositions[0] = 1500;
    // Bits 0 and 2, and tracks count from 0, so track 2 is marked.
    h.NoTransposeMask = 5;
    return h;
  });
  // ID 0 is a song without a row, so title and singer come from the header.
  CurrentSongSlot().Id = 0;
  CurrentSongSettings().Author = "";
  ReadMultitrackHeader();
  EXPECT_EQ(CurrentSongSettings().Title, "Header title");
  EXPECT_EQ(CurrentSongSettings().Interpreter, "Header singer");
  EXPECT_EQ(CurrentSongSettings().Author, "");
  EXPECT_TRUE(CurrentSongSettings().HasLocators);
  EXPECT_EQ(Locators().Current[1].Position, 1500);
  EXPECT_EQ(CurrentSongSettings().LinkedMedia, Paths().TempFolderPath + "/cover.jpg");
  EXPECT_TRUE(MultitrackSong().TrackNoTranspose[2]);

  // Now the song has an ID and texts of its own, which the same header must leave alone.
  CurrentSongSlot().Id = 4;
  CurrentSongSettings().Title = "Stored";
  CurrentSongSettings().Interpreter = "Stored singer";
  ReadMultitrackHeader();
  EXPECT_EQ(CurrentSongSettings().Title, "Stored");
  EXPECT_EQ(CurrentSongSettings().Interpreter, "Stored singer");
  SetTmtHeaderReader(nullptr);
}

// The header's file names become paths only as plain names inside the TMP folder.
TEST_F(SongParams, MultitrackHeaderFileNamesStayInTheTmpFolder) {
  struct Case {
    const char* name;
    bool kept;
  };
  for (const Case& c : {Case{"words.txt", true}, Case{"../../.bashrc", false}, Case{"sub/words.txt", false},
                        Case{"..\\up.txt", false}, Case{"..", false}, Case{"a..b.txt", true}}) {
    SetTmtHeaderReader([&c](const std::string&) {
      TmtHeader h;
      h.TextFile = c.name;
      // The blanks check that the media name is trimmed and then judged like the text name: both
      // must give the same result.
      h.MediaFile = std::string(c.name) + "  ";
      return h;
    });
    CurrentSongSettings().LinkedTextFile.clear();
    CurrentSongSettings().LinkedMedia.clear();
    ReadMultitrackHeader();
    // A refused name leaves the setting empty; it is not cut down to its last part.
    const std::string kept = c.kept ? Paths().TempFolderPath + "/" + c.name : "";
    EXPECT_EQ(CurrentSongSettings().LinkedTextFile, kept) << c.name;
    EXPECT_EQ(CurrentSongSettings().LinkedMedia, kept) << c.name;
  }
  SetTmtHeaderReader(nullptr);
}

}  // namespace
}  // namespace tb
