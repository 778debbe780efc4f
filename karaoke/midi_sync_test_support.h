#pragma once
// For tests only: MIDI songs of the test's own loaded with their lyrics, the player and the
// lyrics engine registered, no autostart, and the song stopped at the end.
#include "karaoke/karaoke_load_lyrics.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_test_support.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {

class MidiLyricSongTest : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    Settings().Autostart = 0;
    Settings().achdmode = 0;
    fakes.Register();
    registrations.Add(LyricsEngineSlot, &lyrics);
  }
  void TearDown() override {
    StopSong();
    SongFileTest::TearDown();
  }
  PlayerFakes fakes;
  KaraokeLoadLyrics lyrics;
  Registrations registrations;
};

}  // namespace tb::testing
