/*
 * Loads saved MIDI files with LoadSong and checks the lyric lines left in the model, while
 * LengthLabel records the captions announced by events.
 */
#include "karaoke/karaoke_load_lyrics.h"

#include <gmock/gmock.h>

#include <map>

#include "core/ui_state.h"
#include "karaoke/midi_sync_test_support.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/song_loading.h"
#include "midi/smf_test_support.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

// Keeps the latest text for each caption label.
class LengthLabel {
 public:
  LengthLabel() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context_,
                     [this](midi::Caption label, const std::string& text) { captions[label] = text; });
  }
  std::map<midi::Caption, std::string> captions;

 private:
  // Declared after captions, so it is destroyed first and the connection ends before the map it
  // writes to is gone.
  QObject context_;
};

class KaraokeSongLoad : public MidiLyricSongTest {
 protected:
  LengthLabel window;
};

TEST_F(KaraokeSongLoad, LyricEventsBecomeLinesInTheChosenCase) {
  FileBuilder b;
  b.Track();
  for (int i = 0; i < 6; ++i) b.Meta(480 * i, 0x05, "\rWord " + std::to_string(i));
  // The note ends at tick 5760, 12 quarters of 480 ticks; at half a second each that is the 6
  // seconds expected below.
  b.Add(4800, 0x90, 60, 90).Add(5760, 0x80, 60, 0);
  const std::string path = Saved(b, "lyrics.kar");
  LoadSong(path, false, false);
  EXPECT_FALSE(Lyrics().ControllerSync);
  EXPECT_EQ(Lyrics().LyricLine[1], "WORD 0");
  EXPECT_EQ(Lyrics().LyricLine[6], "WORD 5");
  EXPECT_EQ(window.captions[midi::Caption::TotMillsc], "00:06");  // 12 quarters at 120 BPM

  // The same file again, now in lower case.
  Settings().ulcaseKar = 2;
  LoadSong(path, false, false);
  EXPECT_EQ(Lyrics().LyricLine[1], "word 0");
}

TEST_F(KaraokeSongLoad, OwnSyncLinesStayAsTheImportMadeThem) {
  Settings().MLIVEPRY = 1;
  // Case 0 keeps the text as it is, so the mixed-case "Hello" must survive.
  Settings().ulcaseKar = 0;
  // The explicit length is needed because the first byte is zero and would otherwise end the
  // string.
  const std::string line("\x00\x20\x24\x00\x04Hello\xF7", 11);
  FileBuilder b;
  b.Track();
  for (int i = 0; i < 8; ++i) b.Add(i * 100, 0xF0, 0, 0, line);
  LoadSong(Saved(b), false, false);
  EXPECT_TRUE(Lyrics().ControllerSync);
  EXPECT_EQ(Lyrics().LyricLine[0], "Hello");
  EXPECT_EQ(Lyrics().LyricLine[7], "Hello");
}

}  // namespace
}  // namespace tb::testing
