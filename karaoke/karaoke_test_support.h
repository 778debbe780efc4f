#pragma once
// For tests only: a fresh karaoke engine over a song made by the test, and a window fake
// that records what the engine asks of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karaoke/display_frame.h"
#include "karaoke/karaoke_links.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/lyric_model.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {

// A colour as the settings hold it: red + 256 * green + 65536 * blue.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

class RecordingKaraokeWindow : public KaraokeWindow {
 public:
  std::vector<std::string> notices;
  std::vector<int32_t> singStartBars;
  std::vector<int32_t> trackedChords;
  std::vector<std::pair<int32_t, int32_t>> dxMargins;
  std::vector<LowerPanelPlacement> placements;
  int chordLineBuilds = 0;
  int monitorBackgrounds = 0;
  int highlights = 0;

  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void HighlightChordCell(bool) override { ++highlights; }
  void TrackChordsAtEvent(int32_t position, bool) override { trackedChords.push_back(position); }
  void GenerateChordLines() override { ++chordLineBuilds; }
  void ShowSingStartBar(int32_t units) override { singStartBars.push_back(units); }
  void SetKarMonitorBackground(bool) override { ++monitorBackgrounds; }
  void SetDxLeftRightText(int32_t left, int32_t right) override { dxMargins.emplace_back(left, right); }
  bool ArrangeLowerPanels(const LowerPanelPlacement& p) override {
    placements.push_back(p);
    return true;
  }
};

// Every test starts from an idle program: empty song, defaults, this window registered.
class KaraokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
    Song().reset();
    Lyrics().reset();
    Chords().reset();
    KaraokeHost().reset();
    KarFrame().reset();
    MainKaraokeSurface().reset();
    window = RecordingKaraokeWindow();
    SetKaraokeWindow(&window);
  }
  void TearDown() override { SetKaraokeWindow(nullptr); }

  // Appends an event after the song's last one.
  static void AddEvent(uint8_t status, uint8_t d1, uint8_t d2, const std::string& text, int32_t time) {
    SongModel& s = Song();
    SongEvent& e = s.SongEventList[++s.EventCount];
    e.EventStatus = status;
    e.EventData1 = d1;
    e.EventData2 = d2;
    e.sTesto = text;
    e.EventTime = time;
  }
  static void AddLyric(const std::string& text, int32_t time) { AddEvent(0xFF, 0x05, 0, text, time); }
  static void AddText(const std::string& text, int32_t time) { AddEvent(0xFF, 0x01, 0, text, time); }
  static void AddSyncValue(int value, int32_t time) { AddEvent(0xB0, 31, static_cast<uint8_t>(value), "", time); }
  static void AddSyncLine(int32_t time) {
    AddEvent(0xF0, 0, 0, std::string("\xF0\x00\x20\x24\x00\x08\xF7", 7), time);
  }
  static SongEvent& Event(int i) { return Song().SongEventList[i]; }

  RecordingKaraokeWindow window;
};

}  // namespace tb::testing
