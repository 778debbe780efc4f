/*
 * Reads a text or RTF file, gives it the look from the settings and sends it to the music stands,
 * and scrolls the boxes that show it. ShowLeggioText builds the look once and emits the same one
 * for each chosen stand, so a read error comes up before any stand has changed. Scrolling takes
 * the visible boxes from MusicStandBoxesSlot at each call. The functions for line breaks, piece
 * ends and blank lines only compute and touch no box.
 */
#include "songs/music_stand.h"

#include <exception>

#include "core/file_helpers.h"
#include "core/remote_display_flags.h"
#include "core/text_helpers.h"
#include "settings/program_settings.h"
#include "songs/document_state.h"
#include "songs/rtf_reader.h"
#include "songs/songs_events.h"

namespace tb {

InterfaceSlot<MusicStandBoxes> MusicStandBoxesSlot("MusicStandBoxes");

namespace {

constexpr int kThumbCode = 4;
// As a count this means "to the top", not 255 steps.
constexpr int kToTop = 255;

// The stand's look for the file, its text read; throws when the file cannot be read.
songs::StandText StandLook(const std::string& path) {
  const ProgramSettings& o = Settings();
  songs::StandText look;
  look.fontName = o.txtf2;
  look.bold = o.txtbd;
  look.italic = o.txti;
  look.fontSize = o.txts;
  look.autoScrollSpeed = o.scrllTxt;
  std::string text;
  // An exception from here passes through to ShowLeggioText, which turns it into an error event.
  ReadTextFile(path, text);
  const std::string type = UpperLastThree(path);
  if (type == "RTF") {
    look.rich = true;
    look.text = RtfToHtml(text);
    look.background = o.rtfb;
    look.centred = o.rtfc;
  } else {
    look.text = BoundedStandLines(std::move(text));
    // Other file types keep the default colours and alignment of StandText.
    if (type == "TXT") {
      look.background = o.txtb;
      look.foreground = o.txtf;
      look.centred = o.txtc;
    }
  }
  return look;
}

}  // namespace

// Copies only when a line has to be cut; otherwise the text comes back as it was. A line of 2500
// letters without spaces becomes pieces of 1000, 1000 and 500.
std::string BoundedStandLines(std::string text) {
  std::string out;
  // pieceStart: the first byte not yet copied; lineStart: the first byte of the line's piece.
  size_t lineChars = 0, pieceStart = 0, lineStart = 0, lastSpace = std::string::npos;
  // UTF-8 continuation bytes have the form 10xxxxxx. Counting only the other bytes counts
  // characters, and a cut made at one of them never splits a character.
  auto isLead = [](unsigned char c) { return (c & 0xC0) != 0x80; };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') {
      lineChars = 0;
      lineStart = i + 1;
      lastSpace = std::string::npos;
      continue;
    }
    if (!isLead(c)) continue;
    // Tested before the current character is counted, so a line of exactly 1000 stays whole and
    // the 1001st causes the cut.
    if (lineChars == kLongestStandLine) {
      // The piece ends here, or after its last space when that is not too early.
      size_t cut = i;
      // In a line of 1000 ASCII characters from offset 0, a last space at 700 lies beyond 500 and
      // the cut falls at 701, the space staying with the first piece. A last space at 300 is too
      // early, and the cut falls at 1000.
      if (lastSpace != std::string::npos && lastSpace > lineStart + (i - lineStart) / 2) cut = lastSpace + 1;
      if (out.empty()) out.reserve(text.size() + text.size() / kLongestStandLine + 1);
      out.append(text, pieceStart, cut - pieceStart);
      out += '\n';
      pieceStart = lineStart = cut;
      lineChars = 0;
      // The characters between the cut and i already belong to the new piece: 299 of them after a
      // cut at 701. Without this count the piece could grow beyond the limit.
      for (size_t j = cut; j < i; ++j) lineChars += isLead(static_cast<unsigned char>(text[j])) ? 1 : 0;
      lastSpace = std::string::npos;
    }
    if (c == ' ') lastSpace = i;
    ++lineChars;
  }
  // A cut always lies beyond the first byte, so zero means that none was made.
  if (pieceStart == 0) return text;
  out.append(text, pieceStart, std::string::npos);
  return out;
}

// Whichever limit is reached first closes the piece, but only at a line end: 450 short lines give
// pieces of 200, 200 and 50. A single line beyond the byte limit is not split.
std::vector<size_t> StandPieceEnds(const std::string& text, bool rich) {
  // The byte after the first line end at or after from; a CR LF pair is one end, as in a box.
  auto nextLine = [&text, rich](size_t from) {
    const size_t at = rich ? text.find("</p>", from) : text.find_first_of("\r\n", from);
    if (at == std::string::npos) return at;
    if (rich) return at + 4;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
  };
  std::vector<size_t> ends;
  size_t start = 0, lines = 0;
  for (size_t end = nextLine(0); end != std::string::npos; end = nextLine(end)) {
    if (++lines < kStandPieceLines && end - start < kStandPieceBytes) continue;
    ends.push_back(end);
    start = end;
    lines = 0;
  }
  // Adds the rest after the last full piece. An empty text still gets one end, 0, so the result is
  // never empty.
  if (start < text.size() || ends.empty()) ends.push_back(text.size());
  return ends;
}

namespace {

void Shown(songs::Stand stand, const songs::StandText& look) {
  songs::SongsEvents& ev = songs::Events();
  RemoteDisplay().standTextNew = true;
  emit ev.StandTextShown(stand, look);
  if (look.autoScrollSpeed != 0) emit ev.AutoScrollTimerEnabled();
}

void ScrollStands(int code) {
  MusicStandBoxes& boxes = MusicStandBoxesSlot.Get();
  if (ScrollableText* box = boxes.VisibleMainStand()) ScrollTextControl(*box, code, 1, false);
  if (ScrollableText* box = boxes.VisibleMonitorStand()) ScrollTextControl(*box, code, 1, false);
}

}  // namespace

// The divisor falls from 52 at speed 1 to 28 at speed 4, so faster scrolling gets more lines. A
// height of 520 at speed 1 with font size 16 gives 520 / 52 / 1 = 10; fractions are cut off.
int32_t AutoScrollBlankLines(int32_t boxHeight, int speed, int32_t fontSize) {
  if (speed < 1 || speed > 4 || fontSize <= 0 || boxHeight <= 0) return 0;
  return static_cast<int32_t>(boxHeight / static_cast<double>(60 - 8 * speed) / (fontSize / 16.0));
}

void ShowLeggioText(const std::string& path) {
  // 0 means both stands, 1 the karaoke monitor only and 2 the main window only; with another value
  // nothing is shown.
  const uint8_t where = Settings().txtKmon;
  try {
    const songs::StandText look = StandLook(path);
    if (where == 0 || where == 2) {
      Shown(songs::Stand::MainWindow, look);
      if (Settings().TabletPosMode != 2) emit songs::Events().TabletButtonShown();
    }
    if (where == 0 || where == 1) Shown(songs::Stand::KaraokeMonitor, look);
  } catch (const std::exception&) {
    emit songs::Events().StandErrorShown("error while reading - :" + path);
  }
}

void ScrollTextControl(ScrollableText& control, int code, int count, bool thumbMode) {
  try {
    const int32_t before = control.ThumbPosition();
    // Leaves before redraw is switched off, so a call that would move nothing does not repaint the
    // box.
    if ((count == 0 && !thumbMode) || (count == kToTop && before == 0)) return;
    control.SetRedraw(false);
    if (thumbMode) {
      control.Scroll(kThumbCode, before + count);
    } else if (count == kToTop) {
      control.Scroll(kThumbCode, 0);
    } else {
      for (int i = 0; i < count; ++i) control.Scroll(code, 0);
    }
    control.SetRedraw(true);
    // A thumb move at either end of the text may change nothing, and then the repaint is saved.
    if (!thumbMode || control.ThumbPosition() != before) control.Refresh();
  } catch (const std::exception&) {
    // Without this, a step that throws would leave the box with its redraw off.
    control.SetRedraw(true);
  }
}

void ScrollGridSideways(SidewaysScrollable& control, int code, int count) {
  for (int i = 0; i < count; ++i) {
    try {
      control.ScrollSideways(code);
    } catch (const std::exception&) {
      // The next step is sent all the same.
    }
  }
}

void ScrollLeggioDown(bool byPage) { ScrollStands(byPage ? 3 : 1); }
void ScrollLeggioUp(bool byPage) { ScrollStands(byPage ? 2 : 0); }

}  // namespace tb
