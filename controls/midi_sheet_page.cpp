// The page drawing of the music sheet: the staff page of a MIDI song with its notes, rests,
// accidentals and chord layer, and an audio song's page of chords and lyrics.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "karaoke/guitar_chord_diagram.h"
#include "karaoke/piano_chord_diagram.h"
#include "midi/channel_commands.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "controls/midi_sheet_ctl.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"

namespace tb {

namespace {

// An audio page covers eight seconds of the song: position 20000 ms lies on page 2, which begins
// at 16000 ms.
constexpr int32_t kAudioPageMs = 8000;
constexpr int32_t kLookAhead = 2000;  // chords and syllables this far past a page show on it

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// value must be finite and fit 32 bits, which is why DrawMidiPage rejects a bad scale before it
// places anything.
int32_t R(double x) { return int32_t(std::nearbyint(x)); }

// Draws text with its top-left corner at (x, y), as the surface's text output does.
void Text(QPainter& p, double x, double y, const QString& text) {
  // QPainter takes the baseline, so the ascent of the font now set is added. The font therefore
  // has to be chosen before this call.
  p.drawText(QPointF(x, y + p.fontMetrics().ascent()), text);
}

// Sizes are points of a 96-dpi screen, whatever resolution the surface image carries.
void FontSize(QPainter& p, double points, const QStringList& families = {}) {
  // 9 points become 12 pixels. A given family list stays in the painter's font afterwards, so a
  // caller that wants the former family back must save the font first.
  QFont f = p.font();
  if (!families.isEmpty()) {
    f.setFamilies(families);
    f.setHintingPreference(QFont::PreferNoHinting);
  }
  f.setPixelSize(std::max(1, R(points * 96 / 72)));
  p.setFont(f);
}

}  // namespace

struct MidiSheetCtl::PageInput {
  SongKind kind = kNoSong;
  double position = 0;
  uint8_t beatsPerBar = 4, denominator = 4;
  int32_t ppqn = 480;
  double fileTempo = 120, unitsPerMs = 1;
  bool mticks = true;
  int32_t keyShift = 0;
  bool redraw = false;
  int32_t firstBeat = 0;          // the BeatTable index of beats[0]
  std::vector<int32_t> beats;     // the page's part of the BeatTable
  std::vector<TimedEntry> chords, syllables;
  int32_t audioMs = 0;

  // BeatTable entry i, 0 outside the part copied (an unfilled entry).
  int32_t Beat(int64_t i) const {
    const int64_t k = i - firstBeat;
    return k >= 0 && k < int64_t(beats.size()) ? beats[size_t(k)] : 0;
  }
};

void MidiSheetCtl::Picture(QPainter& p, const QImage& picture, double x, double y) {
  if (picture.isNull()) return;
  // Zoom stretches the height alone. The width stays in image pixels, as x positions on the page
  // come from time and not from zoom.
  const int h = R(picture.height() * double(s_.zoom));
  if (h > 0) p.drawImage(QRect(R(x), R(y), picture.width(), h), picture);
}

// Takes what the page needs of the engine, as a copy the drawing reads alone.
bool MidiSheetCtl::ReadPage(PageInput& in) {
  // A false result makes DrawSheetPage leave the picture and the cursor as they are. True with
  // redraw unset moves the cursor without drawing. s_.currentPage may already have changed when
  // false is returned.
  const SongSnapshot song = ReadSongSnapshot();
  in.kind = song.kind;
  const int32_t m = s_.measuresPerRow;
  if (in.kind == kAudioSong) {
    in.audioMs = std::max(0, AudioState().SongPositionMs);
    s_.currentPage = in.audioMs / kAudioPageMs;
    in.redraw = s_.currentPage != s_.lastDrawnPage;
    if (!in.redraw) return true;
    const int32_t p0 = s_.currentPage * kAudioPageMs;
    // The windows of neighbouring pages overlap: page 2 takes times 16000 to 25999, so an entry at
    // 24500 shows on page 2 and again on page 3.
    const auto inWindow = [p0](int32_t t) { return t >= p0 && t < p0 + kAudioPageMs + kLookAhead; };
    in.chords = ChordsIn(inWindow);
    in.syllables = SyllablesIn(Settings().OFFSETKAR, inWindow);
    return true;
  }
  // The limit of six bars also protects the bar tables: DrawMidiPage reads B[m + 1], and B is
  // filled up to index 7.
  if (in.kind != kMidiSong || m < 1 || m > 6) return false;
  // The page number is counted with the beats per bar of the page last drawn, and the song's own
  // value serves until there is one. With four bars of four beats a page has 16 beats, so beat 37
  // lies on page 2.
  if (s_.pageBeatsPerBar == 0) s_.pageBeatsPerBar = uint8_t(song.numerator);
  const int32_t beatsPerPage = s_.pageBeatsPerBar * m;
  if (beatsPerPage <= 0) return false;
  in.position = song.position;
  const BeatReached reached = LastBeatUpTo(in.position);
  // With no beat reached yet, the current page number stays as it was.
  if (reached.last >= 0) s_.currentPage = reached.last / beatsPerPage;
  if (reached.past) return false;
  in.beatsPerBar = uint8_t(song.numerator);
  in.denominator = uint8_t(song.denominator);
  in.ppqn = song.ppqn;
  in.fileTempo = song.bpm;
  in.unitsPerMs = song.unitsPerMs;
  in.mticks = !song.msTimeBase;
  in.keyShift = ReadChannel(s_.channel).keyShift;
  in.redraw = s_.currentPage != s_.lastDrawnPage;
  if (!in.redraw) return true;
  s_.keyText = song.keyText;
  // The page's bars and the eight bar starts from its first beat, at the new beats per bar.
  const int64_t b = std::max<int32_t>(in.beatsPerBar, 1);
  const int64_t first = int64_t(s_.currentPage) * m * b;
  // Page 2 with four bars of four beats begins at beat 32 and asks for the 33 entries 32 to 64.
  // That covers B[7] at beat 60, the furthest entry DrawMidiPage reads.
  const int64_t last = std::max(first + 8 * b, int64_t(s_.currentPage + 1) * m * b);
  in.firstBeat = int32_t(std::min<int64_t>(first, kBeatTableSize));
  in.beats = BeatTimes(first, last - first + 1);
  // The first page begins at the song's start, so that what stands at tick 0 shows.
  const int32_t from = first == 0 ? 0 : in.Beat(first), to = in.Beat((s_.currentPage + 1) * m * b - 1) + kLookAhead;
  // The window ends kLookAhead after the page's last beat, counted here in the time units of the
  // BeatTable and not necessarily in milliseconds.
  in.chords = ChordsIn([from, to](int32_t t) { return t >= from && t < to; });
  return true;
}

void MidiSheetCtl::DrawSheetPage() {
  // Outside edit mode the staff moves down with the chord font to leave room for the names: size
  // 14 gives 6.
  s_.staffTop = s_.editMode ? 0 : s_.chordFontSize - 8;
  PageInput in;
  if (surface_.isNull() || !ReadPage(in)) return;
  if (in.kind == kAudioSong) {
    if (in.redraw) DrawAudioPage(in);
    s_.cursorX = s_.widthUnit * float(in.audioMs - s_.currentPage * kAudioPageMs);
  } else {
    if (in.redraw) DrawMidiPage(in);
    // The same formula places the notes, so the cursor meets a note's x when the song reaches its
    // start. The check matters because DrawMidiPage can return before it has ever set a scale.
    if (s_.ticksPerPixel > 0) s_.cursorX = float(in.position / s_.ticksPerPixel - s_.pageStartX + 64);
  }
  update();
}

void MidiSheetCtl::DrawMidiPage(const PageInput& in) {
  const int32_t m = s_.measuresPerRow;
  const double z = s_.zoom, T = s_.staffTop, W = surface_.width();
  // Stored ahead of the checks below, so a page left empty by a bad value is not tried again while
  // the page number stays the same.
  s_.lastDrawnPage = s_.currentPage;
  surface_.fill(Qt::white);
  s_.pageBeatsPerBar = in.beatsPerBar;
  s_.pageBeatUnit = in.denominator < 4 ? 4 : in.denominator;
  const uint8_t b = s_.pageBeatsPerBar;
  // A bad song value (tempo, denominator, width, PPQN, beats per bar) leaves the page empty.
  if (in.fileTempo <= 0 || W <= 0 || b == 0 || in.denominator == 0 || in.ppqn <= 0) return;
  const double ratio = double(b) / s_.pageBeatUnit;
  // Song time units per pixel. At tempo 120, with four 4/4 bars on a surface 1000 pixels wide, the
  // second formula gives 10, so a bar of 2000 units takes 200 pixels. Its floor reaches 0 for
  // tempos above 1200, and the next check then leaves the page empty.
  const double tpp = in.mticks ? (1200 / in.fileTempo) * in.unitsPerMs * m / 4.3 * ratio * (1000 / W)
                               : std::ceil(std::floor(1200 / in.fileTempo) * m / 4 * ratio * (1000 / W));
  if (!std::isfinite(tpp) || tpp <= 0) return;
  s_.ticksPerPixel = float(tpp);
  const int64_t page = s_.currentPage;
  s_.pageStartX = R(in.Beat(page * m * b) / tpp);
  // The length of a bar in ticks: 6/8 at 480 ticks per quarter gives 6 * 480 / 2 = 1440.
  const int32_t P = R(double(in.beatsPerBar) * in.ppqn / (in.denominator / 4.0));
  const auto X = [&](double t) { return t / tpp + 64 - s_.pageStartX; };

  QPainter p(&surface_);
  p.setFont(font());
  const bool chordView = ChordView();
  if (!chordView) {
    DrawStaff(p, int32_t(T));
    FontSize(p, 6);
    p.setPen(QColor(255, 0, 0));
    const int32_t shift = in.keyShift;
    QString label = "Tr:" + QString::number(s_.channel);
    // A negative shift brings its own minus sign, so just the positive one gets a plus: "Tr:3
    // (+2)" against "Tr:3 (-2)".
    if (shift > 0) label += " (+" + QString::number(shift) + ")";
    if (shift < 0) label += " (" + QString::number(shift) + ")";
    Text(p, 2, 18, label);
  }
  const InterfacePictureSet& pictures = InterfacePictures();
  if (s_.sextupletsFound) Picture(p, pictures.semichormetriplets, 20, R(76 * z + T));
  else if (s_.tripletsFound) Picture(p, pictures.chormetriplets, 20, R(76 * z + T));

  const int lines = s_.guitarTab ? 6 : 5;
  const int32_t E = R(in.Beat((page + 1) * m * b) / tpp + 64 - s_.pageStartX);
  std::array<int32_t, 16> L{}, B{}, G{};
  p.setPen(QPen(QColor(126, 126, 126), 1, Qt::DotLine));
  for (int i = 0; i <= m; ++i) {
    // L[i] is the right edge of bar i, with the bars evenly spaced from x 64. If the next page
    // would start at 864, four bars end at 264, 464, 664 and 864.
    L[size_t(i)] = R(double(E - 64) * (i + 1) / m + 64);
    p.drawLine(QPointF(L[size_t(i)] - 4, T + 40 * z), QPointF(L[size_t(i)] - 4, T + (8 * lines + 40) * z));
  }
  if (!chordView && !s_.guitarTab) DrawKeySignature(&p, 20, int32_t(T));
  // B[i] is the start time of bar i, counted from the page's first bar. An entry the table does
  // not hold reads as 0, which the bar loop below takes as the end of the known bars.
  for (int i = 0; i <= 7; ++i) B[size_t(i)] = in.Beat((page * m + i) * b);
  if (page == 0 && B[0] == 1) B[0] = 0;  // a note at tick 0 belongs to the first bar
  const SheetNoteList& list = s_.notes;
  const int32_t count = std::min(list.count, kSheetNoteLimit);
  // G[f] is the silence at the head of bar f. A bar starting at 1920 whose first note is at 2400
  // gets 480; a bar without notes gets a whole bar if a later note exists, else it stays 0. The
  // first match ends the search, so the notes must be sorted by start.
  for (int f = 0; f <= m; ++f) {
    for (int32_t k = 0; k < count; ++k) {
      const int32_t s = list.start[size_t(k)];
      if (s >= B[size_t(f)] && s < B[size_t(f) + 1]) {
        G[size_t(f)] = s - B[size_t(f)];
        break;
      }
      if (s >= B[size_t(f) + 1]) {
        G[size_t(f)] = int32_t(in.beatsPerBar) * in.ppqn;
        break;
      }
    }
  }

  if (!chordView) {
    const std::array<int32_t, 16>& D = s_.durations;
    // h is the next bar to open, so B[h] is the end of the bar being filled once the loop below
    // has run. r counts the ticks still free in that bar.
    int h = 0;
    int32_t r = P, drawn = 0;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t s = list.start[size_t(k)];
      int32_t l = list.length[size_t(k)];
      // For the last note this reads one entry past the list's count, so start needs room for
      // count + 1 elements.
      const int32_t next = list.start[size_t(k) + 1];
      if (s < B[0] || s >= B[size_t(m) + 1]) continue;
      const int32_t e = list.note[size_t(k)] + s_.pitchOffset;
      if (s_.guitarTab) {
        if (e <= kSheetLowNote || e >= kSheetHighNote) continue;
        FontSize(p, 9 * z);
        p.setPen(QColor(199, 0, 0));
        const int32_t line = s_.tab[size_t(e - kSheetLowNote)].stringLine;
        s_.noteGlyphY = z == 1.0 ? R(z * (line - 37)) : R(z * (line - 38));
        Text(p, R(X(s)), T + s_.noteGlyphY, QString::number(s_.tab[size_t(e - kSheetLowNote)].fret));
        continue;
      }
      if (!InSheetRange(e)) continue;
      p.setPen(QColor(0, 0, 0));
      const int32_t y = s_.spelling[size_t(e - kSheetLowNote)].position;
      std::vector<int> ledger;
      // Ledger lines continue the staff's spacing of 8 beyond its outer lines at 42 and 74:
      // upwards at 34, 26 and 18, downwards at 82, 90 and 98.
      if (y >= 15 && y <= 21) ledger = {34, 26, 18};
      else if (y >= 22 && y <= 29) ledger = {34, 26};
      else if (y >= 30 && y <= 38) ledger = {34};
      else if (y >= 82 && y <= 89) ledger = {82};
      else if (y >= 90 && y <= 97) ledger = {82, 90};
      else if (y >= 98 && y <= 105) ledger = {82, 90, 98};
      for (int Y : ledger) p.drawLine(QPointF(X(s) - 2, T + z * Y), QPointF(X(s) + 10, T + z * Y));
      // The sign later picks the glyph by index. Notes up to 57 use the negative one, whose
      // picture is placed 20 units higher.
      const int direction = e > 57 ? 1 : -1;
      s_.noteGlyphY = e > 57 ? R(z * (y - 5)) : R(z * (y - 25));
      s_.dotGlyphY = R(z * (y - 9));
      // Opens each bar up to the one holding this note, so bars without notes get their rests on
      // the way. With bars at 0 and 1920 and a first note at 480, bar 0 opens with a rest of 480
      // and r = 1440. The limit on h keeps h + 1 inside the arrays.
      while (s >= B[size_t(h)] && (B[size_t(h)] > 0 || h == 0) && h < 15) {
        DrawKeySignature(nullptr, 0, 0);
        r = P;
        if (G[size_t(h)] > 0) {
          r = P - G[size_t(h)];
          // L[h] - L[0] + 64 is the left edge of bar h: 64 for the first bar, then one bar width
          // more for each following one.
          if (!s_.simpleSheet) DrawRests(p, G[size_t(h)], L[size_t(h)] - L[0] + 64);
          if (s >= B[size_t(h) + 1] && r == 0) r = P;
        }
        ++h;
      }
      QFont before = p.font();
      // A note longer than the free part of its bar is cut to it and starred: with 480 ticks left,
      // a length of 960 becomes 480.
      if (r < l && k > 0) {
        s_.notes.length[size_t(k)] = l = r;  // stays cut for later redraws
        FontSize(p, 12);
        Text(p, R(X(s)), T + 26, "*");
        p.setFont(before);
      }
      if (s_.simpleSheet) {
        DrawNoteGlyph(p, D[4], s, direction, drawn);
      } else {
        drawn = DrawNoteGlyph(p, l, s, direction, drawn);
        // The bar is charged with the value the glyph stands for, not the played length, so the
        // rests complete the notation as drawn.
        r -= drawn;
        // Silence before the next note of the same bar. It is negative when notes overlap or sound
        // together, and then no rest is drawn.
        const int32_t g = next - s - l;
        if (next < B[size_t(h)] && g > 0) {
          r -= g;
          DrawRests(p, g, R(X(s) + l / tpp));
        }
        if (r < 0) {
          if (s < B[size_t(h)] && h < m) {
            FontSize(p, 12);
            Text(p, R(X(s)), T + 26, "*");
            p.setFont(before);
          }
        } else if (r > 0 && next >= B[size_t(h)]) {
          // This is the bar's last note, so rests fill what is left, though never more than the
          // span from the note's start to the bar's end.
          r = std::min(r, B[size_t(h)] - s);
          DrawRests(p, r, R(X(s) + l / tpp / 2));
        }
      }
      const InterfacePictureSet& pic = InterfacePictures();
      // The sign depends on s_.barAccidentals, which the bar loop above resets, so this must
      // follow it for the same note.
      switch (BarAccidental(s_.barAccidentals, s_.spelling, e, h <= m)) {
        case AccidentalSign::kSharp: Picture(p, pic.diesis, R(X(s) - 7), T + s_.dotGlyphY); break;
        case AccidentalSign::kFlat: Picture(p, pic.bemolle, R(X(s) - 7), T + s_.dotGlyphY); break;
        case AccidentalSign::kNatural: Picture(p, pic.bequadro, R(X(s) - 6), T + s_.dotGlyphY); break;
        case AccidentalSign::kNone: break;
      }
    }
  }
  // Chords are drawn last, over the notes, and also in chord view, where the staff and notes are
  // left out.
  DrawChordLayer(p, in);
}

void MidiSheetCtl::DrawStaff(QPainter& p, int32_t y) {
  if (ChordView()) return;
  const double z = s_.zoom;
  p.setPen(QPen(s_.guitarTab ? QColor(180, 180, 180) : QColor(140, 140, 140), 1, Qt::SolidLine));
  for (int i = 0; i < (s_.guitarTab ? 6 : 5); ++i) {
    const double ly = z * 42 + z * 8 * i + y;
    p.drawLine(QPointF(0, ly), QPointF(surface_.width(), ly));
  }
  const InterfacePictureSet& pictures = InterfacePictures();
  Picture(p, s_.guitarTab ? pictures.tabclef : pictures.trebleclef, 1, R(z * 37 + y));
}

void MidiSheetCtl::DrawKeySignature(QPainter* p, int32_t x, int32_t staffTopY) {
  // The reset happens even without a painter, and the bar loop passes null for just that. A
  // positive result counts sharps, a negative one flats, and 0 draws nothing.
  const int32_t signs = ResetBarAccidentals(s_.barAccidentals, s_.keySignature, s_.keyText);
  if (!p) return;
  const bool sharps = signs > 0;
  const QImage& sign = sharps ? InterfacePictures().diesis : InterfacePictures().bemolle;
  for (int j = 0; j < std::abs(signs); ++j) {
    const int32_t note = KeySignatureSignNotes(sharps)[size_t(j)];
    const int32_t position = s_.spelling[size_t(note - kSheetLowNote)].position;
    Picture(*p, sign, x + 3 * j, R(s_.zoom * (position - 9) + staffTopY));
  }
}

// Finds the row whose half-open range holds the length and returns the duration its glyph counts
// for. This needs s_.durations in ascending order, and noteGlyphY and dotGlyphY set for the note
// beforehand. A negative length fits no row: nothing is drawn and the caller's previous value
// comes back.
int32_t MidiSheetCtl::DrawNoteGlyph(QPainter& p, int32_t length, int32_t start, int direction, int32_t drawn) {
  const std::array<int32_t, 16>& D = s_.durations;
  struct Row {
    int32_t from, to;  // to < 0: no upper end
    int value;         // 0 the no-duration note
    bool dot;
    int32_t reported;
  } rows[] = {{0, D[1], 0, false, D[0]},      {D[1], D[2], 16, false, D[1]}, {D[2], D[3], 8, false, D[2]},
              {D[3], D[4], 8, true, D[3]},    {D[4], D[5], 4, false, D[4]},  {D[5], D[6], 4, true, D[5]},
              {D[6], D[7], 4, true, D[5]},    {D[7], D[8], 2, false, D[7]},  {D[8], D[9], 2, true, D[8]},
              {D[9], D[10], 2, true, D[8]},   {D[10], -1, 1, false, D[10]}};
  const double tpp = s_.ticksPerPixel;
  const double x = start / tpp + 64 - s_.pageStartX;
  for (const Row& row : rows) {
    if (length < row.from || (row.to >= 0 && length >= row.to)) continue;
    const InterfacePictureSet& pictures = InterfacePictures();
    const QImage& note = row.value == 0 ? pictures.UnvaluedNotePictures[direction]
                                        : pictures.NoteHeadPictures[direction * row.value];
    Picture(p, note, R(x), s_.staffTop + s_.noteGlyphY);
    if (row.dot) Picture(p, pictures.notedot, R(x + 9), s_.staffTop + s_.dotGlyphY);
    return row.reported;
  }
  return drawn;
}

// Fills a span with rests, taking the longest that fits each time. If D[4], D[7] and D[10] were
// 480, 960 and 1920, a span of 1440 would give pauseminima and then pausesemiminima. A remainder
// shorter than D[1] is left undrawn, as is a negative span.
void MidiSheetCtl::DrawRests(QPainter& p, int32_t span, int32_t x) {
  const std::array<int32_t, 16>& D = s_.durations;
  const InterfacePictureSet& pic = InterfacePictures();
  struct Row {
    int32_t from, to;
    const InterfacePicture* picture;
    int32_t value, advance;
  } rows[] = {{D[10], -1, &pic.pausesemibreve, D[10], D[7]},
              {D[7], D[10], &pic.pauseminima, D[7], D[4]},
              {D[4], D[7], &pic.pausesemiminima, D[4], D[2]},
              {D[2], D[4], &pic.pausecroma, D[2], D[1]},
              {D[1], D[2], &pic.pausesemicroma, D[1], D[1] / 2}};
  int32_t rest = span, offset = 0;
  const int32_t y = R(s_.zoom * 51 + s_.staffTop);
  for (int pass = 0; pass < 5; ++pass) {
    const Row* hit = nullptr;
    for (const Row& row : rows)
      if (rest >= row.from && (row.to < 0 || rest < row.to) && row.value > 0) {
        // The test for a positive value keeps an unfilled duration table, all zeros, from drawing
        // rests that use up nothing.
        hit = &row;
        break;
      }
    if (!hit) break;
    Picture(p, *hit->picture, x + offset, y);
    rest -= hit->value;
    // The next rest follows at the row's advance, which differs from its value, so a group of
    // rests stands closer together than its time would put it.
    offset = R(offset + hit->advance / double(s_.ticksPerPixel));
    if (rest == 0) break;
  }
}

void MidiSheetCtl::DrawChord(QPainter& p, int32_t x0, int32_t xName, int32_t xGrid, int32_t xMarkBase,
                             const std::string& name, bool audioPage) {
  const int32_t T = s_.staffTop;
  p.setPen(QColor(0, 0, 255));
  FontSize(p, s_.chordFontSize);
  // With the staff top set outside edit mode, font size - 8, this y comes to 2 for any font size.
  Text(p, xName, T - s_.chordFontSize + 10, QString::fromStdString(name));
  if (!s_.guitarChords && !s_.pianoChords) return;
  const InterfacePictureSet& pictures = InterfacePictures();
  const int32_t d = GetGuitarChordIndex(name);
  // The guitar diagram has precedence. The piano keys appear if guitar chords are off or the name
  // has no guitar diagram.
  if (s_.guitarChords && d >= 0 && d < kGuitarChordCount) {
    const GuitarChordDiagram& diagram = GuitarChordTable()[size_t(d)];
    const int f0 = diagram.StartFret;
    Picture(p, f0 < 2 ? pictures.guitgridm : pictures.guitgrid, x0 - 15, T + 30);
    if (f0 >= 2) {
      FontSize(p, 10);
      p.setPen(QColor(80, 80, 81));
      // Four characters are kept: "5fr." stays whole, while "12fr." becomes "12fr".
      Text(p, x0 + 40, T + 22, QString::fromStdString((std::to_string(f0) + "fr.").substr(0, 4)));
    }
    const QFont before = p.font();
    // A fixed-width font keeps the six characters of the rows in the same columns. The font saved
    // above is put back afterwards so that this family does not carry over to later text.
    FontSize(p, 12, {"Courier New", "Liberation Mono"});
    p.setPen(QColor(225, 0, 0));
    Text(p, x0 - 20, T + 14, QString::fromStdString(diagram.Rows[0].substr(0, 6)));
    // Four rows from the start fret on, 18 pixels apart: start fret 5 shows rows 5 to 8, or fewer
    // if the table ends sooner.
    for (int i = 0; i < 4 && f0 + i < int(diagram.Rows.size()); ++i)
      Text(p, x0 - 20, T + 32 + 18 * i, QString::fromStdString(diagram.Rows[size_t(f0 + i)].substr(0, 6)));
    p.setFont(before);
  } else if (s_.pianoChords) {
    // On an audio page an empty name draws no keyboard; on a MIDI page the keyboard appears
    // regardless.
    if (!audioPage || !name.empty()) Picture(p, pictures.pianogrid, xGrid, T + 30);
    FontSize(p, 16);
    p.setPen(QColor(255, 77, 77));
    if (const auto keys = GetPianoChordKeys(d)) {
      for (const PianoKeyMark& key : *keys) Text(p, xMarkBase + key.x, T + 22 + key.y, QString::fromUtf8("•"));
    }
    p.setPen(QColor(225, 0, 0));
  }
  FontSize(p, s_.chordFontSize);
}

void MidiSheetCtl::DrawChordLayer(QPainter& p, const PageInput& in) {
  const double tpp = s_.ticksPerPixel;
  for (const TimedEntry& chord : in.chords) {
    const double X = chord.time / tpp + 64 - s_.pageStartX;
    const int32_t whole = int32_t(std::floor(chord.time / tpp));
    DrawChord(p, R(X), R(X - 6), whole + 49 - s_.pageStartX, whole + 46 - s_.pageStartX, chord.text, false);
  }
}

void MidiSheetCtl::DrawAudioPage(const PageInput& in) {
  s_.lastDrawnPage = s_.currentPage;
  surface_.fill(Qt::white);
  QPainter p(&surface_);
  p.setFont(font());
  const int32_t p0 = s_.currentPage * kAudioPageMs;
  const int32_t lyric = s_.lyricFontSize;
  int32_t row = 0;
  auto chord = in.chords.begin();
  auto syllable = in.syllables.begin();
  // Chord j, then syllable j, in index order.
  while (chord != in.chords.end() || syllable != in.syllables.end()) {
    // Both lists must be in ascending index order for this merge. When one runs out, the other is
    // drawn to its end.
    const bool chordFirst = syllable == in.syllables.end() ||
                            (chord != in.chords.end() && chord->index <= syllable->index + 1);
    if (chordFirst) {
      const double x0 = s_.widthUnit * double(chord->time - p0);
      DrawChord(p, R(x0), R(x0), R(x0 - 15), R(x0 - 18), chord->text, true);
      ++chord;
      continue;
    }
    if (!ChordView()) {
      p.setPen(QColor(0, 0, 0));
      FontSize(p, lyric);
      std::string text = syllable->text;
      std::erase(text, '\n');
      Text(p, R(s_.widthUnit * double(syllable->time - p0)), row + 45, QString::fromStdString(text));
      // Syllables step down through four rows so that close ones do not overlap. With font size 20
      // the offsets are 0, 25, 50 and 75, then 0 again.
      row += lyric + 5;
      if (row > 3 * lyric + 15) row = 0;
    }
    ++syllable;
  }
}

}  // namespace tb
