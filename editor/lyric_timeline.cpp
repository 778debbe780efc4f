// The time line's model: labels from the syllables or chords, their rows and colours, and
// their places in a window of song time at the zoom of the two display modes.
#include "editor/lyric_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "audio/audio_song_state.h"
#include "karaoke/midi_sync_events.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"

namespace tb {
namespace {

// Row heights in twips. Lyric rows run from 180 to 900 and chord rows from 210 to 630; a syllable
// with several labels can go past the last lyric row.
constexpr int32_t kLyricRowHeight = 180;
constexpr int32_t kChordRowHeight = 210;
constexpr int kLyricRows = 5;
constexpr int kChordRows = 3;
constexpr size_t kChordNameShown = 16;
// A smaller value shows less song time: 40 draws 5 twips a song unit, 200 draws one and 400 half a
// twip.
constexpr int32_t kZoomStep = 40, kZoomMin = 40, kZoomMax = 400;

const std::string kLineBreak = "$";

std::string Without(std::string s, char c) {
  s.erase(std::remove(s.begin(), s.end(), c), s.end());
  return s;
}

// A label left outside is parked once and not touched again while it stays outside.
void Place(int32_t& left, bool inside, int32_t x, int32_t parked) {
  if (inside) left = x;
  else if (left != parked) left = parked;
}

}  // namespace

void LyricTimeline::ClearTimeline() {
  Labels.clear();
  for (int32_t& left : MelodyLeft) left = kHiddenLeft;
  for (TimelineLabel& c : CompareLabels) c.Left = kHiddenLeft;
}

// Labels have to be added in order, since LabelColour and AfterLineBreak carry over from one call
// to the next: the first text after a "$" picks the colour of its line, so "$", "&Oh", "yeah" come
// out red, yellow, yellow. Chords take one colour and leave that state alone.
void LyricTimeline::AddTimelineLabel(const std::string& text, int32_t time, int32_t top) {
  TimelineColour colour = LabelColour;
  if (SyncChordMode) {
    colour = kLineColour;
  } else {
    if (AfterLineBreak) {
      LabelColour = !text.empty() && text[0] == '&' ? kAlternateLineColour : kLineColour;
      colour = LabelColour;
      AfterLineBreak = false;
    }
    if (text.find('$') != std::string::npos) {
      colour = kLineBreakColour;
      AfterLineBreak = true;
    }
  }
  Labels.push_back({text, time, top, kParkedLeft, colour});
}

int32_t LyricTimeline::Clamped(int32_t time) const {
  return SongLength > 0 ? std::clamp(time, 0, SongLength) : std::max(time, 0);
}

void LyricTimeline::StartLoad(bool chords) {
  SyncChordMode = chords;
  // The pointer's twips as song units at this zoom: 7005 at zoom 200, 1401 at zoom 40. The offset
  // goes into the label times while loading, so in scroll mode a changed zoom needs a new load for
  // the labels to meet the pointer.
  ScrollOffset = TimelineScrolls ? int32_t(std::lround(double(LinePointX) * TimelineZoom / 200.0)) : 0;
  MelodyShown = !TimelineScrolls;
  ClearTimeline();
  KarSelected = -1;
}

void LyricTimeline::LoadLyrics(const std::vector<TimedText>& syllables) {
  StartLoad(false);
  int row = 0;
  auto add = [&](const std::string& text, int32_t t) {
    ++row;
    AddTimelineLabel(text, Clamped(t) + ScrollOffset, row * kLyricRowHeight);
  };
  for (size_t j = 0; j < syllables.size() && j < size_t(kTimelineSlots); ++j) {
    const int32_t t = syllables[j].Time;
    // Ends the load rather than skipping one entry, so the syllables have to be in time order.
    if (t >= kTimelineEndTime) break;
    std::string s = syllables[j].Text;
    // Checked once a syllable, not once a label: with four rows used, "\ne" puts its "$" on row 5
    // and "e" on row 6.
    if (row > kLyricRows - 1) row = 0;
    if (s.empty()) continue;
    if (s[0] == '\n') {
      add(kLineBreak, t);
      // Taking out each "\n" keeps the check for a trailing one from adding a second break.
      s = Without(s, '\n');
    }
    if (!s.empty() && s[0] == '\r') {
      add(kLineBreak, t);
      s = Without(s, '\r');
    }
    const std::string shown = Without(Without(s, '\r'), '\n');
    if (!shown.empty()) add(shown, t);
    // Index 0 is left out, since a "\n" there follows a leading "\r" already counted: "\r\nLa"
    // gives one break. The extra unit of time puts a trailing break behind its text.
    if (s.find('\n', 1) != std::string::npos) {
      add(kLineBreak, t + 1);
      s = Without(s, '\n');
    }
    if (s.find('\r', 1) != std::string::npos) add(kLineBreak, t + 1);
  }
  SelectionMode = false;
  SelStart = 0;
  SelEnd = SongLength;
}

void LyricTimeline::LoadChords(const std::vector<TimedText>& chords) {
  StartLoad(true);
  int row = 0;
  for (size_t j = 0; j < chords.size() && j < size_t(kTimelineSlots); ++j) {
    if (chords[j].Time > kTimelineEndTime) break;
    if (row > kChordRows - 1) row = 0;
    ++row;
    AddTimelineLabel(chords[j].Text.substr(0, kChordNameShown), Clamped(chords[j].Time) + ScrollOffset,
                     row * kChordRowHeight);
  }
}

// Rows and clamping depend on SyncChordMode and SongLength, so both have to be set before this
// call.
void LyricTimeline::SetComparison(std::vector<TimedText> entries) {
  if (entries.size() > size_t(kTimelineSlots)) entries.resize(size_t(kTimelineSlots));
  Compare = std::move(entries);
  CompareLabels.assign(Compare.size(), {});
  // Two rows under the lyrics, four under the chords.
  const int rows = SyncChordMode ? 4 : 2;
  const int32_t first = SyncChordMode ? 960 : 1425;
  for (size_t i = 0; i < Compare.size(); ++i) {
    TimelineLabel& c = CompareLabels[i];
    c.Text = Without(Without(Compare[i].Text, '\r'), '\n');
    // An unused entry keeps -1; clamping would turn it into 0 and show it at the song's start.
    c.Time = Compare[i].Time < 0 ? -1 : Clamped(Compare[i].Time);
    c.Top = first + int32_t(i % size_t(rows)) * 150;
    c.Left = kHiddenLeft;
  }
}

// At zoom 200 and factor 0.5, a time 1000 units after from stands at 500 twips. Scroll mode leaves
// the factor out, as StartLoad does when it turns the pointer's place into the offset.
int32_t LyricTimeline::X(int32_t time, int32_t from) const {
  const double k = TimelineScrolls ? 1 : TimeFactor;
  return int32_t(std::lround(k * (200.0 / TimelineZoom) * (double(time) - from)));
}

void LyricTimeline::LayoutTimeline(int32_t from, int32_t to) {
  for (TimelineLabel& l : Labels) Place(l.Left, l.Time >= from && l.Time < to, X(l.Time, from), kParkedLeft);
  // The band is cut to the window: 1500..9000 in the window 1000..6000 gives left 500 and width
  // 5000 - 500 = 4500.
  SelectionLeft = SelStart < from ? 0 : X(SelStart, from);
  if (SelEnd < from) {
    SelectionShown = false;
    SelectionWidth = 1;
  } else {
    SelectionShown = SelectionMode;
    SelectionWidth = (SelEnd < to ? X(SelEnd, from) : X(to, from)) - SelectionLeft;
  }
  // The track view counts milliseconds in either mode.
  TrackSelectionShown = SelectionMode && SelStart < SelEnd;
  if (TrackSelectionShown) {
    TrackSelectionLeft = int32_t(TimeFactor * SelStart / 250);
    // Each end is cut to a whole pixel before the subtraction: 1000..3000 at 0.5 ms a unit gives
    // pixels 2 and 6, width 4.
    TrackSelectionWidth = int32_t(TimeFactor * SelEnd / 250) - TrackSelectionLeft;
  }
  MelodyLeft.resize(MelodyTimes.size(), kHiddenLeft);
  for (size_t i = 0; i < MelodyTimes.size() && MelodyTimes[i] >= 1; ++i) {
    // Melody and comparison times are kept without the scroll offset, unlike label times, so it is
    // added here.
    const int32_t m = MelodyTimes[i] + ScrollOffset;
    MelodyLeft[i] = MelodyShown && m >= from && m < to ? X(m, from) : kHiddenLeft;
  }
  for (TimelineLabel& c : CompareLabels) {
    const int32_t t = c.Time + ScrollOffset;
    // Tests the stored time, as -1 plus the offset would pass for a real one.
    c.Left = c.Time >= 0 && t >= from && t < to ? X(t, from) : kHiddenLeft;
  }
}

int32_t LyricTimeline::PageLength(int32_t frameWidthTwips) const {
  // The inverse of X: 15000 twips hold 30000 units at zoom 400 and factor 1. A factor of 0 counts
  // as 1 to keep the division valid, and the result is at least 1 because PageStart divides by it.
  const double k = TimelineScrolls || TimeFactor <= 0 ? 1 : TimeFactor;
  const double units = frameWidthTwips * TimelineZoom / (200.0 * k);
  return std::max<int32_t>(1, int32_t(units));
}

int32_t LyricTimeline::PageStart(int32_t position, int32_t frameWidthTwips) const {
  const int32_t page = PageLength(frameWidthTwips);
  return position / page * page;
}

bool LyricTimeline::ZoomIn() {
  if (TimelineZoom <= kZoomMin) return false;
  TimelineZoom -= kZoomStep;
  return true;
}

bool LyricTimeline::ZoomOut() {
  if (TimelineZoom >= kZoomMax) return false;
  TimelineZoom += kZoomStep;
  return true;
}

std::string LyricTimeline::ZoomText() const {
  // Falls evenly as the zoom value grows: 40 gives 1.8, 200 gives 1, and 400 gives 0, which is
  // shown as 0.1.
  const double f = (kZoomMax - TimelineZoom) / 200.0;
  char number[16];
  std::snprintf(number, sizeof number, "%g", f > 0 ? std::round(f * 10) / 10 : 0.1);
  return std::string("ZOOM : ") + number + "x";
}

}  // namespace tb

namespace tb {
namespace {

std::vector<TimedText> SyncEntries(int32_t count) {
  const SyncEditListModel& list = SyncEditList();
  std::vector<TimedText> entries;
  for (int32_t i = 0; i < std::min(count, kSyncEditSlots); ++i)
    entries.push_back({list.Texts[size_t(i)], list.Times[size_t(i)]});
  return entries;
}

// The song's lyrics in the sync edit list; their number, 0 for a song that cannot be timed.
int32_t CopyLyricsToSyncList() {
  // The call also fills the list that SyncEntries reads, so it has to come first.
  const std::string n = GetSongLyricsText(true, false, false);
  return n == "n-1" ? 0 : std::atoi(n.c_str());
}

void TakeSong(LyricTimeline& t) {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  t.TimeFactor = 1;
  t.MelodyTimes.clear();
  if (m.SongKind == kMidiSong) {
    t.SongLength = m.SongEventList[size_t(std::clamp(EventCountInSlots(), 0, kEventSlots - 1))].EventTime;
    // Only tick times need a factor; without a usable tempo it stays 1.
    if (!m.msTimeBase && LoadState().MsPerTickAverageTempo > 0) t.TimeFactor = LoadState().MsPerTickAverageTempo;
    const std::vector<int32_t>& on = SongTextData().MelodyNoteList.onTime;
    for (int32_t time : on) {
      if (time < 1) break;
      t.MelodyTimes.push_back(time);
    }
  } else {
    t.SongLength = AudioState().SongLengthMs;
  }
}

}  // namespace

std::vector<TimedText> GetForComparation(bool chords) {
  if (!chords) return SyncEntries(CopyLyricsToSyncList());
  std::vector<TimedText> entries;
  std::lock_guard lock(EngineMutex());
  const ChordList& c = Chords();
  // Chords are numbered from 1, and the last one is not taken: C, G, D gives C and G.
  for (int32_t k = 1; k < c.ChordCount && k < int32_t(c.ChordName.size()) && entries.size() < size_t(kTimelineSlots);
       ++k)
    entries.push_back({c.ChordName[size_t(k)], c.ChordTime[size_t(k)]});
  return entries;
}

void LoadLyricTimeline(LyricTimeline& t) {
  // Comes first, as the labels are clamped to the length it sets.
  TakeSong(t);
  t.LoadLyrics(SyncEntries(CopyLyricsToSyncList()));
  bool chords;
  {
    std::lock_guard lock(EngineMutex());
    chords = Chords().HasChords;
  }
  // An empty list clears the comparison row of the song loaded before.
  t.SetComparison(chords ? GetForComparation(true) : std::vector<TimedText>{});
}

void LoadChordTimeline(LyricTimeline& t) {
  TakeSong(t);
  std::vector<TimedText> chords;
  {
    std::lock_guard lock(EngineMutex());
    const ChordList& c = Chords();
    for (int32_t k = 1; k <= c.ChordCount && k < int32_t(c.ChordName.size()); ++k) {
      // The chord list keeps the name as the time line shows it.
      std::string& name = Chords().ChordName[size_t(k)];
      if (name.size() > kChordNameShown) name.resize(kChordNameShown);
      chords.push_back({name, c.ChordTime[size_t(k)]});
    }
  }
  t.LoadChords(chords);
  t.SetComparison(GetForComparation(false));
}

}  // namespace tb
