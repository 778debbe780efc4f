#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A colour as the options file stores it: red + 256 * green + 65536 * blue.
constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The settings the karaoke engine reads, each under its options-file label. The application
// copies the program settings in after every load or change; the font steps write
// FontSizeMain back here, and the application keeps the program settings in step with it.
struct KaraokeOptions {
  // Lyric model and sources
  int16_t OFFSETKAR = 0;                // "OFFSETKAR": ms added to stored lyric times
  bool midikmode2 = true;               // "midikmode2": look-back line changes
  int16_t ulcaseKar = 1;                // "ulcaseKar": 0 keep, 1 upper, 2 lower case
  bool TextEventChordsOption = true;    // text meta events of a lyric-event song give chords

  // Display frame and renderers
  uint8_t ModalitaKaraoke = 1;          // "Modalita Karaoke": main display mode 0..9
  uint8_t KaraokeMonitorMode = 1;       // "KaraokeMonitorMode": monitor mode 1..7
  uint8_t kStyle = 3;                   // "k-style": text style 0..5
  uint8_t modestfont = 2;               // "modestfont": 0 none, 1 size, 2 width
  std::string KaraokeFont = "Verdana";  // "Karaoke Font"
  uint8_t FontSizeMain = 36;            // "FontSizeMain": points
  bool Mbld = true;                     // "Mbld"
  bool Mitlc = false;                   // "Mitlc"
  bool karAntls = true;                 // "kar antls"
  int32_t OutColorShadow = Rgb(1, 1, 1);                                // "Out color/ Shadow"
  std::array<int32_t, 2> BackText{Rgb(255, 254, 255), Rgb(255, 255, 128)};  // "BackText", "BackTextAlt"
  std::array<int32_t, 2> ColoreKaraoke{Rgb(249, 30, 30), Rgb(254, 96, 1)};  // "ColoreKaraoke", "ColoreKaraokeAlt"
  int32_t ScLineCol = Rgb(118, 134, 124);  // "ScLineCol"
  float ScLine = 0.6f;                     // "ScLine"
  bool BallBnc = false;                    // "BallBnc": sing marker
  bool Mmon_bar = true;                    // "Mmon_bar": count-down bar
  int32_t jstfscr = 1;                     // "jstfscr": left margin of the rows
  uint8_t notpadsize = 2;                  // "notpadsize": 1 docks the notepad at the right
  uint8_t Chordbarcells = 4;               // "Chordbarcells"
  uint8_t MediaImgMode = 0;                // "MediaImgMode"
  uint8_t txtKmon = 0;                     // "txtKmon"
  bool ltxtNote = false;                   // "ltxtNote"
  uint8_t TabletPosMode = 0;               // "TabletPosMode"
  bool onlyEXTvideo = false;               // "onlyEXTvideo"
  int32_t BGcl = Rgb(14, 13, 12);          // "BGcl": back colour of the main window
  int32_t ChrdCol = Rgb(236, 45, 20);      // "ChrdCol": played chord names
  int32_t ChrdColBk = Rgb(232, 242, 102);  // "ChrdColBk": chord names not yet played

  void reset() { *this = KaraokeOptions{}; }
};

KaraokeOptions& KarOptions();  // the engine's one copy

}  // namespace tb
