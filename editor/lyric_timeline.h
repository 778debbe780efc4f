#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

constexpr int kTimelineSlots = 4096;          // labels and comparison entries at most
constexpr int32_t kTimelineEndTime = 3600000;  // entries from the first hour only
constexpr int32_t kParkedLeft = -12000;        // a label outside the shown window
constexpr int32_t kHiddenLeft = -2000;         // a comparison label or melody mark not shown
constexpr int32_t kLinePointScrollX = 7005;    // the pointer's place in scroll mode

struct TimelineColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TimelineColour&) const = default;
};
inline constexpr TimelineColour kLineBreakColour{255, 0, 0};
inline constexpr TimelineColour kLineColour{0, 255, 0};
inline constexpr TimelineColour kAlternateLineColour{255, 255, 0};

// A syllable, chord or line break ("$") on the time line; positions in twips.
struct TimelineLabel {
  std::string Text;
  int32_t Time = 0;  // song units plus the scroll offset
  int32_t Top = 0;
  int32_t Left = kParkedLeft;
  TimelineColour Colour;
};

struct TimedText {
  std::string Text;
  int32_t Time = -1;  // -1: not in use
};

// The lyric or chord time line of the song editor: its labels, comparison row, selection,
// zoom and the positions of a shown window of song time. Drawn by one view; UI thread.
struct LyricTimeline {
  std::vector<TimelineLabel> Labels;  // KarTXT(0) .. KarTXT(KarCount - 1)
  int32_t KarSelected = -1;
  int32_t TimelineZoom = 200;  // 200 / TimelineZoom twips per song unit
  bool TimelineScrolls = false;
  int32_t ScrollOffset = 0;
  bool SyncChordMode = false;
  double TimeFactor = 1;  // ms per song unit in page mode (ticks in tick mode), else 1
  int32_t SongLength = 0;  // song units; labels beyond it are clamped to it
  // The selection
  bool SelectionMode = false;
  int32_t SelStart = 0, SelEnd = 0;
  bool SelectionShown = false;
  int32_t SelectionLeft = 0, SelectionWidth = 1;
  // The selection on the track view, 250 ms a pixel.
  bool TrackSelectionShown = false;
  int32_t TrackSelectionLeft = 0, TrackSelectionWidth = 0;
  // The comparison row: the chords under the lyrics, the lyrics under the chords.
  std::vector<TimedText> Compare;
  std::vector<TimelineLabel> CompareLabels;
  // The melody notes' times of a MIDI song and where their marks stand (kHiddenLeft: hidden).
  std::vector<int32_t> MelodyTimes;
  std::vector<int32_t> MelodyLeft;
  bool MelodyShown = false;
  int32_t LinePointX = kLinePointScrollX;
  // Kept between label additions.
  TimelineColour LabelColour = kLineColour;
  bool AfterLineBreak = false;

  void ClearTimeline();
  void AddTimelineLabel(const std::string& text, int32_t time, int32_t top);
  // The syllables in order, each split into its line breaks and text.
  void LoadLyrics(const std::vector<TimedText>& syllables);
  // The chords in order, names cut to 16 characters.
  void LoadChords(const std::vector<TimedText>& chords);
  void SetComparison(std::vector<TimedText> entries);
  // Places every label, the selection band and the marks for the window from..to (to excluded).
  void LayoutTimeline(int32_t from, int32_t to);
  // The song units a frame of the given width in twips shows: at least 1.
  int32_t PageLength(int32_t frameWidthTwips) const;
  // The start of the page that holds the position.
  int32_t PageStart(int32_t position, int32_t frameWidthTwips) const;
  // Zoom(0) and Zoom(1): false at the limit, where nothing changes.
  bool ZoomIn();
  bool ZoomOut();
  std::string ZoomText() const;  // "ZOOM : 1x"

 private:
  void StartLoad(bool chords);
  int32_t X(int32_t time, int32_t from) const;
  int32_t Clamped(int32_t time) const;
};

}  // namespace tb

namespace tb {

// The loaded song's side of the time line: the song's length, time factor and melody, its
// syllables (through the sync edit list) or chords as labels, and the comparison row.
void LoadLyricTimeline(LyricTimeline& timeline);
void LoadChordTimeline(LyricTimeline& timeline);
// The chords, or the lyrics, with their times; nothing for a song that cannot be synchronised.
std::vector<TimedText> GetForComparation(bool chords);

}  // namespace tb
