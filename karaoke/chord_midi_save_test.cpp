/*
 * Builds small MIDI files in a temporary folder, saves chords into them and reads the result back
 * as lines of text with absolute ticks. It checks the merge order, the untouched second track and
 * the refusal of unreadable sources.
 */
#include "karaoke/chord_midi_save.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "midi/smf_file_builder.h"
#include "platform/midifile/midi_file.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using ::testing::ElementsAre;

// Every event of a track as "time status type text".
std::vector<std::string> Events(const std::string& path, int track) {
  // A file or track that cannot be opened gives an empty list, which fails the comparison instead
  // of crashing.
  MidiFileControl f;
  f.FileName = path;
  std::vector<std::string> out;
  if (!f.Command(1) || !f.CurrentTrack(track)) return out;
  int64_t at = 0;
  for (int64_t e = 1; f.CurrentEvent(e); ++e) {
    at += f.MsgDelta;
    out.push_back(std::to_string(at) + " " + std::to_string(f.MsgStatus) + " " + std::to_string(f.MsgData1) +
                  (f.MsgText.empty() ? "" : " " + f.MsgText));
  }
  return out;
}

TEST(ChordMidiSave, ChordEventsReplacedOtherEventsKeptInTime) {
  tb::testing::TempFolder dir{"tb_chord_save"};
  const std::string path = dir.Path("song.mid");
  testing::FileBuilder b(96);
  b.Track().Meta(0, 5, "%C ").Add(0, 0x93, 60, 100).Meta(96, 5, "la").Add(192, 0x83, 60, 0).Meta(300, 5, "%F");
  b.Track().Add(10, 0x90, 36, 90).Add(400, 0x80, 36, 0);
  b.Save(path);
  // The chords come unsorted and one name holds a '%', so sorting and stripping are both tested;
  // "%G7" must stand before the note event at its own tick 192.
  ASSERT_TRUE(SaveChordsIntoMidiFile(path, {{192, "G%7"}, {0, "Am"}, {500, "D"}}));
  EXPECT_THAT(Events(path, 1), ElementsAre("0 255 5 %Am", "0 147 60", "96 255 5 la", "192 255 5 %G7", "192 131 60",
                                           "500 255 5 %D", "500 255 47"));
  EXPECT_THAT(Events(path, 2), ElementsAre("10 144 36", "400 128 36", "400 255 47"));
}

TEST(ChordMidiSave, AFileThatCannotBeReadIsLeftAlone) {
  tb::testing::TempFolder dir{"tb_chord_save"};
  const std::string path = dir.Path("broken.mid");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // save reads it.
  std::ofstream(path) << "not a midi file";
  EXPECT_FALSE(SaveChordsIntoMidiFile(path, {{0, "C"}}));
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "not a midi file");
  EXPECT_FALSE(SaveChordsIntoMidiFile(dir.Path("absent.mid"), {}));
}

}  // namespace
}  // namespace tb
