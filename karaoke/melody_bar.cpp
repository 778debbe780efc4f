/*
 * Paints the melody bar, a long strip of notes, chords, beats and marks along the time axis, and
 * works out where strip and cursor stand during playback. ReadMelodyBarInputs copies what it needs
 * from the shared song under the engine lock; sizing and drawing then use that copy and the
 * settings. The playback position is turned into pixels first and then handed to the scrolled or
 * the paged placement. Starts and ends of notes are stored one index apart, which the reading and
 * the drawing code both rely on.
 */
#include "karaoke/melody_bar.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/lyric_chord_state.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kTextPixels = 10;
constexpr int32_t kLongestNote = 10000;
constexpr int32_t kRepairedNoteLength = 50;
constexpr int kMaxBarNotes = kMelodySlots - 1;  // notes 0 to 4095

// The end of note i stands at index i + 1. An end that is not after its start, or more than 10000
// behind it, becomes start + 50: a start of 1000 with end 0 gets 1050, while an end of 11000 is
// just short enough to stay. This changes the shared model, so the caller must hold the engine
// lock.
void RepairNoteEnds(MelodyNoteListModel& mel) {
  for (int i = 0; i < kMaxBarNotes; ++i) {
    const int32_t start = mel.onTime[size_t(i)];
    int32_t& end = mel.offTime[size_t(i) + 1];
    if (start > 0 && (end <= start || end - start > kLongestNote)) end = start + kRepairedNoteLength;
  }
}

bool NoteLines(const MelodyBarInputs& in) {
  const uint8_t mode = Settings().MbarMode;
  return in.Kind == kMidiSong && (mode == 1 || mode == 2);
}

int X(double time, double v) { return static_cast<int>(std::floor(time / v)) + kMelodyBarMargin; }

// The rectangle only anchors the text at its top left; with TextDontClip longer text runs on past
// it.
void Text(QPainter& p, int x, int y, const std::string& text) {
  p.drawText(QRect(x, y, 400, kTextPixels + 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
             QString::fromStdString(text));
}

void DrawBeats(QPainter& p, const MelodyBarInputs& in) {
  // At least 1, because the beat index is divided by it below.
  const int perBar = std::max(in.BeatsPerBar, 1);
  const size_t last = std::min<size_t>(in.Beats.size(), kBeatTableSize);
  // The first entry below 1 ends the table. With four beats a bar, beat 8 gets the long line and
  // the label 2, and beats 9 to 11 get short lines; the first bar is labelled 0.
  for (size_t beat = 0; beat < last && in.Beats[beat] >= 1; ++beat) {
    const int x = X(in.Beats[beat], in.UnitsPerPixel);
    if (beat % size_t(perBar) != 0) {
      p.setPen(QColor(65, 6, 6));
      p.drawLine(x, 12, x, 17);
    } else {
      p.setPen(QColor(150, 6, 6));
      p.drawLine(x, 12, x, 20);
      p.setPen(Qt::red);
      Text(p, x - 4, 0, std::to_string(beat / size_t(perBar)));
    }
  }
}

}  // namespace

MelodyBarInputs ReadMelodyBarInputs() {
  const ProgramSettings& o = Settings();
  std::lock_guard lock(EngineMutex());
  MelodyBarInputs in;
  const SongModel& m = Song();
  in.Kind = m.SongKind;
  const double msPerTick = LoadState().MsPerTickAverageTempo;
  // One pixel stands for 50 ms. When times are in ticks the scale is converted: at 2.5 ms a tick,
  // 20 ticks make a pixel. A tempo of 0 or less falls back to 50 and avoids the division.
  in.UnitsPerPixel = in.Kind == kMidiSong && o.mticks && msPerTick > 0 ? 50.0 / msPerTick : 50.0;
  MelodyNoteListModel& mel = SongTextData().MelodyNoteList;
  // The repair comes before the copy below, so that the copied ends are the repaired ones. Only
  // the modes that draw notes as lines use the ends.
  if (NoteLines(in)) RepairNoteEnds(mel);
  if (in.Kind == kMidiSong) {
    in.NoteStarts = mel.onTime;
    in.NoteEnds = mel.offTime;
    in.NotePitches.assign(mel.note.begin(), mel.note.end());
  } else {
    const KaraokeLyrics& k = Lyrics();
    in.NoteStarts = k.SingStartTimes;
    in.LineBreak.resize(k.Syllable.size());
    // Indexes match those of the start times, which lets the drawing skip a syllable that is
    // nothing but a line break.
    for (size_t i = 0; i < k.Syllable.size(); ++i) in.LineBreak[i] = k.Syllable[i] == "\n";
  }
  in.Beats = m.BeatTable;
  in.BeatsPerBar = m.BeatsPerBar;
  in.ChordsShown = o.MelodyChrd;
  const ChordList& c = Chords();
  in.ChordsPresent = c.HasChords;
  // Chords are stored from index 1. The smallest of the three limits keeps the index inside the
  // table even if the count is too large.
  const int32_t last = std::min<int32_t>({c.ChordCount, kMaxBarNotes, int32_t(c.ChordTime.size()) - 1});
  for (int32_t k = 1; k <= last; ++k) in.Chords.push_back({c.ChordTime[size_t(k)], c.ChordName[size_t(k)]});
  return in;
}

// LabelOffset equals the height the MIDI mode adds or takes away. Labels are placed from the
// bottom less this offset, so they keep the same height from the top in each mode. A MIDI bar with
// chords in mode 2 is 70 + 40 = 110 high.
MelodyBarLayout MelodyBarSize(const MelodyBarInputs& in) {
  const ProgramSettings& o = Settings();
  MelodyBarLayout l;
  l.Height = o.MelodyChrd && (in.ChordsPresent || (in.Kind == kMidiSong && o.achdmode != 0)) ? 70 : 25;
  if (in.Kind == kMidiSong && o.MbarMode == 2) {
    l.Height += 40;
    l.LabelOffset = 40;
  } else if (in.Kind == kMidiSong && o.MbarMode == 1) {
    l.Height -= 10;
    l.LabelOffset = -10;
  }
  if (o.Locmelody) {
    if (in.HasLocators) l.Height += 15;
    if (in.HasSongEvents) l.Height += 10;
  }
  if (!in.Beats.empty() && in.Beats.front() > 0 && o.Metricsinbars) {
    l.Height += 15;
    l.ChordRow = 15;
  }
  return l;
}

QImage DrawMelodyBar(const MelodyBarInputs& in) {
  const ProgramSettings& o = Settings();
  const MelodyBarLayout l = MelodyBarSize(in);
  const int h = l.Height;
  const double v = in.UnitsPerPixel > 0 ? in.UnitsPerPixel : 50.0;
  QImage image(kMelodyBarWidth, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(kTextPixels);
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);

  if (o.Metricsinbars) {
    p.setPen(QColor(40, 40, 40));
    for (int k = 1; k <= kMelodyBarPages; ++k) p.drawLine(kMelodyBarPageWidth * k + 100, 1, kMelodyBarPageWidth * k + 100, h);
    DrawBeats(p, in);
  }

  const bool lines = NoteLines(in);
  const size_t notes = std::min<size_t>(in.NoteStarts.size(), kMaxBarNotes);
  for (size_t i = 0; i < notes; ++i) {
    const int32_t start = in.NoteStarts[i];
    // A start of 0 or less marks a slot without a note.
    if (start <= 0 || (i < in.LineBreak.size() && in.LineBreak[i])) continue;
    const int x = X(start, v);
    if (lines) {
      const int32_t end = i + 1 < in.NoteEnds.size() ? in.NoteEnds[i + 1] : start + kRepairedNoteLength;
      // In mode 1 the notes share one row; otherwise a higher pitch lies higher. At a height of
      // 110, pitch 60 is drawn at row 87 and pitch 72 at row 75.
      const int row = o.MbarMode == 1 ? h - 10 : h + 37 - (i < in.NotePitches.size() ? in.NotePitches[i] : 0);
      p.fillRect(QRect(QPoint(x, row), QPoint(X(end, v), row + 1)), Qt::white);
    } else {
      p.fillRect(QRect(QPoint(x - 1, h - 23), QPoint(x, h - 1)), Qt::white);
    }
  }

  p.setPen(Qt::green);
  if (o.MelodyChrd) {
    for (size_t i = 0; i < in.Chords.size(); ++i) {
      if (in.Chords[i].Time <= 0) continue;
      // Four rows 12 pixels apart take turns, so that neighbouring chord names do not overprint;
      // ChordRow moves them below the bar numbers.
      const int y = static_cast<int>(std::lround((kTextPixels + 2) * double(i % 4))) + l.ChordRow;
      Text(p, X(in.Chords[i].Time, v), y, in.Chords[i].Name);
    }
  }

  if (o.Locmelody) {
    if (in.HasSongEvents) {
      p.setPen(Qt::cyan);
      // The scale here is a fixed 50, so event times count as milliseconds even when the notes are
      // measured in ticks.
      for (const MelodyBarMark& e : in.SongEvents) Text(p, X(e.Time, 50), h - l.LabelOffset - 48, e.Text);
    }
    p.setPen(Qt::yellow);
    for (const MelodyBarMark& loc : in.Locators) {
      if (loc.Time != 0) Text(p, X(loc.Time, v), h - l.LabelOffset - 38, loc.Text);
    }
    p.setPen(Qt::green);
  }
  return image;
}

// The result is in pixels of 50 ms, without the margin: position 4800 at 2.5 ms a tick is 12000
// ms, or 240. A video has a position only when it is synced or has chords.
std::optional<double> MelodyBarPlaybackX(const MelodyBarClock& c) {
  switch (c.Kind) {
    case kMidiSong: return c.SongPosition * c.MsPerTick / 50.0;
    case kAudioSong: return double(c.SpeedFactor) * c.AudioMs / 50.0;
    case kVideoSong:
      if (c.Synced || c.ChordsPresent) return c.VideoMs / 50.0;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Cursor works out as the floor of x plus the margin, the same place X gives a note in the image.
// Left falls as x grows, so their sum stays constant and the strip slides under a fixed cursor.
MelodyBarPlace ScrolledMelodyBar(double x, int panelWidth) {
  MelodyBarPlace place;
  place.Left = panelWidth - static_cast<int>(std::floor(x));
  place.Cursor = panelWidth + kMelodyBarMargin - place.Left;
  return place;
}

MelodyBarPlace PagedMelodyBar(double x, double cursorX, int32_t& page) {
  MelodyBarPlace place;
  // Playback back before the page's start (a seek or a jump) shows the pages again from the first.
  if (page < 0 || x < double(kMelodyBarPageWidth) * page) page = 0;
  place.Left = page == 0 ? -2 : -kMelodyBarPageWidth * page;
  // The caller keeps page between calls. After a reset to 0 this loop climbs to the right page
  // within the same call: an x of 2.5 page widths ends on page 2. An x exactly on a page's end
  // still belongs to that page.
  while (x > double(kMelodyBarPageWidth) * (page + 1)) {
    ++page;
    place.Left = -kMelodyBarPageWidth * page;
  }
  place.Cursor = static_cast<int>(std::floor(cursorX)) + kMelodyBarMargin;
  return place;
}

// Steps through the modes 0, 1, 2 and back to 0. In mode 2, where chooses the bars: 0 the main
// one, 1 the monitor's, 2 both. Larger values of either argument give no step.
std::optional<MelodyAreaStep> NextMelodyAreaMode(uint8_t where, uint8_t mode) {
  if (where > 2 || mode > 2) return std::nullopt;
  MelodyAreaStep s;
  switch (mode) {
    case 0:
      s.Mode = 1;
      s.Sheet = true;
      break;
    case 1:
      s.Mode = 2;
      s.Prepare = true;
      s.MainBar = where != 1;
      s.MonitorBar = where != 0;
      break;
    default: s.Mode = 0; break;
  }
  return s;
}

}  // namespace tb
