#pragma once
// For tests only: a fresh karaoke engine over a song made by the test, a window fake that
// records what the engine asks of it, and the current song's facts.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "core/program_reset.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/lyric_model.h"
#include "midi/midi_events.h"
#include "midi/midi_test_fakes.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "platform/os/test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/registrations.h"

namespace tb::testing {

// What /usr/bin/python3 prints for the script run on the file (python3-mutagen is installed
// there by scripts/install-deps); "no python" when it cannot start.
inline std::string PythonOutput(const char* script, const std::string& path) {
  const os::testing::ProgramRun python = os::testing::RunProgram({"/usr/bin/python3", "-c", script, path});
  return python.exitCode < 0 && python.output.empty() ? "no python" : python.output;
}

// Plays the song on from now to ms, one display tick each 100 ms.
inline void PlayLyricsTo(int& now, int ms) {
  SongModel& s = Song();
  for (; now <= ms; now += 100) {
    s.SongPosition = now;
    while (s.PlayIndex < s.EventCount && s.SongEventList[s.PlayIndex + 1].EventTime <= now) ++s.PlayIndex;
    KaraokeDisplayTick();
  }
}

// How many pixels of the area inside the image have the colour bgr.
inline int CountPixels(const QImage& img, const QRect& area, int32_t bgr) {
  const QRgb want = forms::Bgr(static_cast<uint32_t>(bgr)).rgb();
  int n = 0;
  const QRect r = area & img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == want;
  }
  return n;
}

// A karaoke area's picture with the sing marker over it.
inline QImage WithSingMarker(const QImage& area, const SingMarkerShape& m) {
  QImage shot = area.copy();
  if (m.Visible) {
    QPainter p(&shot);
    p.setPen(Qt::NoPen);
    p.setBrush(forms::Bgr(static_cast<uint32_t>(m.FillColor)));
    p.drawEllipse(m.left, m.top, m.width, m.height);
  }
  return shot;
}

// A colour as the settings hold it: red + 256 * green + 65536 * blue.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

class RecordingKaraokeWindow : public LowerPanels {
 public:
  RecordingKaraokeWindow() {
    karaoke::KaraokeEvents& k = karaoke::Events();
    midi::MidiEvents& m = midi::Events();
    QObject::connect(&m, &midi::MidiEvents::NotificationShown, &context_,
                     [this](const std::string& text) { notices.push_back(text); });
    QObject::connect(&k, &karaoke::KaraokeEvents::HighlightChordCellRequested, &context_, [this](bool) { ++highlights; });
    QObject::connect(&m, &midi::MidiEvents::ChordTrackingRequested, &context_,
                     [this](int32_t position, bool) { trackedChords.push_back(position); });
    QObject::connect(&k, &karaoke::KaraokeEvents::GenerateChordLinesRequested, &context_, [this] { ++chordLineBuilds; });
    QObject::connect(&k, &karaoke::KaraokeEvents::ShowSingStartBarRequested, &context_,
                     [this](int units) { singStartBars.push_back(units); });
    QObject::connect(&m, &midi::MidiEvents::SetKarMonitorBackgroundRequested, &context_,
                     [this](bool) { ++monitorBackgrounds; });
    QObject::connect(&k, &karaoke::KaraokeEvents::SetDxLeftRightTextRequested, &context_,
                     [this](int left, int right) { dxMargins.emplace_back(left, right); });
  }
  std::vector<std::string> notices;
  std::vector<int32_t> singStartBars;
  std::vector<int32_t> trackedChords;
  std::vector<std::pair<int32_t, int32_t>> dxMargins;
  std::vector<LowerPanelPlacement> placements;
  int chordLineBuilds = 0;
  int monitorBackgrounds = 0;
  int highlights = 0;

  void Clear() {
    notices.clear();
    singStartBars.clear();
    trackedChords.clear();
    dxMargins.clear();
    placements.clear();
    chordLineBuilds = monitorBackgrounds = highlights = 0;
  }
  bool ArrangeLowerPanels(const LowerPanelPlacement& p) override {
    placements.push_back(p);
    return true;
  }

 private:
  QObject context_;
};

// Every test starts from an idle program: empty song, defaults, this window registered.
class KaraokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
    window.Clear();
    registrations.Add(LowerPanelsSlot, &window);
    registrations.Add(CurrentSongFactsSlot, &songFacts);
  }
  // For a test of several cases: each starts from a clean program, as the test did.
  void Restart() {
    ResetProgramState();
    SetUp();
  }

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
  FakeSongFacts songFacts;  // no linked video
  Registrations registrations;
};

}  // namespace tb::testing
