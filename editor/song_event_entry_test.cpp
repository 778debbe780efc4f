/*
 * Checks the entry conversions through their public functions, mostly with tables of typed text
 * and the text or number that must result. The MIDI tests lay out a kind's fields first and then
 * compose from them, so the default values are tested along with the messages. The event tests run
 * the real per-type range checks, a real temporary file for the file types, and the program-wide
 * audio state for the song length.
 */
#include "editor/song_event_entry.h"

#include <gmock/gmock.h>

#include <fstream>

#include "audio/audio_song_state.h"
#include "editor/song_event_types.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using Msg = CommonMidiMessage;
// Compares field by field, as CommonMidiMessage defines no equality. Inside ElementsAre it also
// fixes the number of messages and their order.
MATCHER_P4(IsMsg, status, d1, d2, time, "") {
  return arg.Status == status && arg.Data1 == d1 && arg.Data2 == d2 && arg.Time == time;
}
using ::testing::ElementsAre;

// The channel is set after the layout, which leaves field 0 alone; the other values are the kind's
// defaults or the zeros given here.
CommonMidiFields Fields(int kind, const char* channel) {
  CommonMidiFields f{"1", "1", "0", "0", "0"};
  LayOutCommonMidi(kind, f);
  f[0] = channel;
  return f;
}

TEST(CommonMidiTest, EachKindComposesItsMessagesOneMillisecondApart) {
  CommonMidiFields f = Fields(kSoundChange, "10");
  f[1] = "1";
  // Channel 10 gives 175 + 10 = 185 for the bank messages and 191 + 10 = 201 for the program.
  // Program 1, counted from 1, goes out as 0.
  EXPECT_THAT(ComposeCommonMidi(kSoundChange, 2000, true, f),
              ElementsAre(IsMsg(185, 32, 0, 2000), IsMsg(185, 0, 0, 2001), IsMsg(201, 0, 0, 2002)));
  f[1] = "200", f[2] = "5", f[3] = "7";  // programs counted from 0: held to 127
  // Time 0 is raised to 1 before the index is added, hence 1, 2, 3. LSB 7 comes before MSB 5.
  EXPECT_THAT(ComposeCommonMidi(kSoundChange, 0, false, f),
              ElementsAre(IsMsg(185, 32, 7, 1), IsMsg(185, 0, 5, 2), IsMsg(201, 127, 0, 3)));
  EXPECT_EQ(f[1], "127");
  f[1] = "0";  // from 1: raised to 1, program 0
  // The program change is the third message, so 5 + 2 = 7.
  EXPECT_THAT(ComposeCommonMidi(kSoundChange, 5, true, f)[2], IsMsg(201, 0, 0, 7));
  EXPECT_EQ(f[1], "1");

  f = Fields(kPlayNote, "1");
  // The default 500 ms puts the end at 10500, and its index as second message adds 1.
  EXPECT_THAT(ComposeCommonMidi(kPlayNote, 10000, true, f),
              ElementsAre(IsMsg(144, 60, 100, 10000), IsMsg(144, 60, 0, 10501)));
  f[4] = "0";
  EXPECT_THAT(ComposeCommonMidi(kPlayNote, 10000, true, f), ElementsAre(IsMsg(144, 60, 100, 10000)));
  f[1] = "128";  // the field's limit allows 128, a data byte does not
  EXPECT_THAT(ComposeCommonMidi(kPlayNote, 1, true, f), ElementsAre(IsMsg(144, 127, 100, 1)));

  f = Fields(kTrackVolume, "16");
  // Channel 16 is the top of the control change range: 175 + 16 = 191.
  EXPECT_THAT(ComposeCommonMidi(kTrackVolume, 50, true, f), ElementsAre(IsMsg(191, 7, 100, 50)));
  f = Fields(kExpression, "0");  // not yet limited: held to channel 1
  EXPECT_THAT(ComposeCommonMidi(kExpression, 50, true, f), ElementsAre(IsMsg(176, 11, 127, 50)));
}

// The -1 ends stand for a song without an end, where a duration of 500 is kept. With an end of
// 180000, a start at 179800 leaves 200 ms, and a start at 190000 leaves 0.
TEST(CommonMidiTest, LeavingAFieldHoldsItToItsLimits) {
  struct Case { int index; const char* typed; int32_t play, end; const char* kept; } cases[] = {
      {0, "0", 0, -1, "1"},       {0, "20", 0, -1, "16"},           {0, "7", 0, -1, "7"},
      {1, "-4", 0, -1, "0"},      {2, "300", 0, -1, "128"},         {4, "-5", 0, -1, "0"},
      {4, "500", 179800, 180000, "200"}, {4, "500", 1000, -1, "500"}, {4, "500", 190000, 180000, "0"},
  };
  for (const Case& c : cases) {
    CommonMidiFields f{"1", "1", "0", "0", "0"};
    f[size_t(c.index)] = c.typed;
    LimitCommonMidiField(c.index, c.play, c.end, f);
    // The typed text is in the message because several cases share an index.
    EXPECT_EQ(f[size_t(c.index)], c.kept) << c.index << " " << c.typed;
  }
}

TEST(EventEntryTest, TheChecksOfAnAddAndASet) {
  // The three values are the song kind, its length in ms and a flag; the ranges of some types
  // depend on them.
  const EventFieldCheck check{kMidiSong, 100000, false};
  EventEntryFields f{"0", "0", "0", "0", "0", "F0 7E 7F 09 01 F7"};
  EXPECT_EQ(CheckEventEntry(2, 1, check, f), EventEntryProblem::kNone);
  // The port passed as the second argument has replaced the typed 0 in p1.
  EXPECT_EQ(f[1], "1");
  EXPECT_EQ(f[5], "F0 7E 7F 09 01 F7");
  f[5] = "f0 7e 7f 09 01 f7";
  // Lower-case hex is refused, not converted, unlike the PDF part below.
  EXPECT_EQ(CheckEventEntry(2, 1, check, f), EventEntryProblem::kSysExNotValid);

  f = {"0", "0", "0", "0", "3", "b"};
  EXPECT_EQ(CheckEventEntry(6, 0, check, f), EventEntryProblem::kNone);
  EXPECT_EQ(f[5], "B");
  f[5] = "C";
  // The problem is reported even though the field has already been put right to F.
  EXPECT_EQ(CheckEventEntry(6, 0, check, f), EventEntryProblem::kPdfPart);
  EXPECT_EQ(f[5], "F");

  testing::TempFolder dir;
  const std::string picture = dir.Path("a.jpg");
  f = {"0", "100", "0", "0", "0", picture};
  // The path is named but nothing has been written there yet.
  EXPECT_EQ(CheckEventEntry(5, 0, check, f), EventEntryProblem::kFileNotFound);
  // The temporary stream closes at the end of this statement, so the file exists for the next
  // check.
  std::ofstream(picture) << "x";
  EXPECT_EQ(CheckEventEntry(5, 0, check, f), EventEntryProblem::kNone);
  f[1] = "250";  // a sample's volume
  // The same file serves for type 8, since the check asks only whether it exists. The volume of
  // 250 is held to 100.
  EXPECT_EQ(CheckEventEntry(8, 0, check, f), EventEntryProblem::kNone);
  EXPECT_EQ(f[1], "100");

  // A MIDI message typed and added at once still keeps its data bytes within 0..127.
  f = {"0", "300", "200", "128", "0", ""};
  EXPECT_EQ(CheckEventEntry(1, 0, check, f), EventEntryProblem::kNone);
  // p1 may go up to 255, so 300 stops there, while p2 and p3 stop at 127.
  EXPECT_THAT(f, ElementsAre("0", "255", "127", "127", "0", ""));
}

TEST(EventEntryTest, TextsOfTheEntryArea) {
  EXPECT_EQ(EventPortText(0), "0: Tse or Default port");
  EXPECT_EQ(EventPortText(3), "3: Midi port 3");
  // Spaces go before the length is measured: 40 characters remain and are cut to 26 and two dots.
  EXPECT_EQ(EventPortListText("  " + std::string(40, 'x') + " "), std::string(26, 'x') + "..");
  EXPECT_EQ(EventPortListText(std::string(28, 'y')), std::string(28, 'y'));
  // 255 is the one value outside -2..2 that is kept; text without a number counts as 0.
  struct Scroll { const char* typed; const char* kept; } scrolls[] = {{"7", "2"}, {"-9", "-2"}, {"255", "255"}, {"1", "1"}, {"x", "0"}};
  for (const Scroll& s : scrolls) EXPECT_EQ(PageScrollStepText(s.typed), s.kept) << s.typed;
  struct Time { const char* typed; int32_t end; const char* kept; } times[] = {
      {"1,5", -1, "1.5"}, {"0", -1, "1"}, {"999999999", 200000, "200000"}, {"", 200000, ""}, {"-7", 10, "1"}};
  for (const Time& t : times) EXPECT_EQ(EditedEventTimeText(t.typed, t.end), t.kept) << t.typed;
}

TEST(EventEntryTest, AGridRowBecomesAnEventHeldToItsRanges) {
  const EventFieldCheck check{kAudioSong, 200000, false};
  // The expected events list time, type, text and then p1..p4. The rows cover a key change held to
  // -12, a fraction rounded to even (2.5 to 2, 3.5 and 4.5 both to 4), "0x7" read as its leading
  // 0, a number too large for 32 bits, an unknown type whose values pass unchanged, and a track
  // number held to 16.
  struct Case { EventRowCells cells; TimedSongEvent want; } cases[] = {
      {{"0", "1200", "03 KEY CHANGE", "0", "0", "0", "-40", ""}, {1200, 3, "", 0, 0, 0, -12}},
      {{"4", "2.5", "01 MIDI MESSAGE", "999", "300", "0x7", "0", "2: Midi port 2"}, {2, 1, "2: Midi port 2", 255, 127, 0, 0}},
      {{"1", "abc", "", "3.5", "4.5", "", "99999999999", "t"}, {0, 0, "t", 4, 4, 0, 2147483647}},
      {{"2", "-5", "25 ???", "1", "2", "3", "4", "x"}, {-5, 25, "x", 1, 2, 3, 4}},
      {{"3", "10", "17 TRACK VOLUME", "40", "5", "5", "900", ""}, {10, 17, "", 16, 5, 5, 150}},
  };
  for (const Case& c : cases) {
    const TimedSongEvent e = EventOfRow(c.cells, check);
    EXPECT_EQ(e.Time, c.want.Time) << c.cells[1];
    EXPECT_EQ(e.Kind, c.want.Kind) << c.cells[2];
    EXPECT_EQ(e.Data, c.want.Data);
    EXPECT_EQ(int(e.P1), int(c.want.P1)) << c.cells[3];
    EXPECT_EQ(int(e.P2), int(c.want.P2)) << c.cells[4];
    EXPECT_EQ(int(e.P3), int(c.want.P3)) << c.cells[5];
    EXPECT_EQ(e.P4, c.want.P4) << c.cells[6];
  }
  // The quotes in the text must survive the trip to a row and back.
  const TimedSongEvent e{5000, 15, "He said \"hi\"", 1, 0, 0, 0};
  const EventRowCells row = RowOfEvent(e, 7);
  EXPECT_EQ(row[0], "7");
  EXPECT_EQ(SongEventTypeOfCaption(row[2]), 15);
  EXPECT_EQ(EventOfRow(row, check).Data, e.Data);
}

TEST(EventEntryTest, PlayTimeByKind) {
  SongEventClock clock;
  clock.Kind = kMidiSong, clock.MsPerTick = 1.25f, clock.SongPosition = 9840;
  // 9840 ticks at 1.25 ms each. Both tick lengths used here are exact in binary, so the float adds
  // no error and 2.5 below is a true half.
  EXPECT_EQ(EventPlayTimeMs(clock), 12300);
  clock.MsPerTick = 0.5f, clock.SongPosition = 5;  // 2.5: the even neighbour
  EXPECT_EQ(EventPlayTimeMs(clock), 2);
  clock.Kind = kAudioSong, clock.AudioPositionMs = 777;
  EXPECT_EQ(EventPlayTimeMs(clock), 777);
  clock.Kind = kVideoSong, clock.VideoPositionMs = 888;
  EXPECT_EQ(EventPlayTimeMs(clock), 888);
  clock.Kind = kDocumentSong;
  EXPECT_EQ(EventPlayTimeMs(clock), 0);
  // The length lives in program-wide state that audio and video songs share, so setting it here
  // also decides the video check below.
  AudioState().SongLengthMs = 180000;
  EXPECT_EQ(EventSongEndMs(kAudioSong), 180000);
  EXPECT_EQ(EventSongEndMs(kDocumentSong), -1);
  AudioState().SongLengthMs = 0;  // not known: no end
  EXPECT_EQ(EventSongEndMs(kVideoSong), -1);
}

}  // namespace
}  // namespace tb
