/*
 * Computes six karaoke rows, the shadows of the last three and the places of the lower panels,
 * keeping the rows in the shared frame state. LayoutKaraokeLines sets the heights and right edges
 * from the surface and font; ArrangeKaraokeArea later replaces only the left edges, hands the
 * panels to LowerPanelsSlot and resets the screen. CheckKaraokeAreaFits compares against row
 * bottoms from the last layout, so a layout has to come first.
 */
#include "karaoke/area_layout.h"

#include <cmath>

#include "core/file_helpers.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_events.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"

namespace tb {

InterfaceSlot<LowerPanels> LowerPanelsSlot("LowerPanels");

namespace {

constexpr int32_t kMixerEdge = 251;

// Shadows sit one pixel left of their rows. Call this after the shadows are copied from the rows,
// since that copy overwrites their left edge.
void SetRowLefts(int32_t left) {
  KaraokeFrameState& f = KarFrame();
  for (auto& row : f.KaraokeRow) row.left = left;
  for (int k = 3; k <= 5; ++k) f.KaraokeRowShadow[k].left = left - 1;
  f.AreaLeft = left;
}

}  // namespace

// Each band includes its upper bound: 15 gives 25 and 16 gives 28. Above 50 the height stays at
// 60.
int32_t KaraokeRowHalfHeight(int32_t s) {
  if (s <= 15) return 25;
  if (s <= 22) return 28;
  if (s <= 32) return 35;
  if (s <= 39) return 40;
  if (s <= 50) return 50;
  return 60;
}

void LayoutKaraokeLines(uint8_t n) {
  // The height is divided by n below.
  if (n == 0) return;
  const UiState& host = Ui();
  const ProgramSettings& o = Settings();
  const KaraokeSurface& surface = MainKaraokeSurface();
  KaraokeFrameState& f = KarFrame();
  const double width = surface.Width();
  const double height = surface.Height();
  const int32_t notepad = o.notpadsize == 1 ? int32_t{host.NotepadWidth} : 0;
  const int32_t s = static_cast<int32_t>(std::floor(surface.WindowFontPoints() * 0.75));
  const bool musicStand = o.ModalitaKaraoke == kMusicStandMode || o.ModalitaKaraoke == kMusicStandChordsMode;
  // In the music stand modes rows 4 and 5 have their own size. With ScLine 0.6 and s 19, s2 is
  // 22.8 rounded to 23, which moves them from half height 28 to 35.
  const int32_t s2 = musicStand ? RoundHalfEven(o.ScLine * 2.0f * s) : s;
  const int32_t h = KaraokeRowHalfHeight(s);
  const int32_t h2 = KaraokeRowHalfHeight(s2);
  // Centres the six rows among n bands: for n = 9, e is 3 and the centres fall on 2/9 to 7/9 of
  // the height.
  const int e = (n - 3) / 2;
  for (int k = 0; k < 6; ++k) {
    const int32_t y = RoundHalfEven(height / n * (n - e - 4 + k));
    const int32_t half = k < 4 ? h : h2;
    KaraokeRect& row = f.KaraokeRow[k];
    row.top = y - half;
    row.bottom = y + half;
    row.right = RoundHalfEven(width - notepad);
  }
  if (o.ModalitaKaraoke == kModernFourLinesMode) {
    // Four lines: the upper pair moves up and the lower pair down.
    for (int k : {1, 2}) f.KaraokeRow[k].top -= 4, f.KaraokeRow[k].bottom -= 4;
    for (int k : {3, 4}) f.KaraokeRow[k].top += 4, f.KaraokeRow[k].bottom += 4;
  }
  // Copied after the four-line shift, so the shadows move with their rows.
  for (int k = 3; k <= 5; ++k) {
    f.KaraokeRowShadow[k] = f.KaraokeRow[k];
    f.KaraokeRowShadow[k].top += 1;
  }
  for (int k = 0; k < 4; ++k) f.KaraokeLinePos[k].y = f.KaraokeRow[k + 1].top;
  const int32_t left = host.FrameMixerVisible ? kMixerEdge : 0;
  SetRowLefts(left);
  emit karaoke::Events().SetDxLeftRightTextRequested(left, notepad);
}

void ArrangeKaraokeArea(bool noLock) {
  const UiState& host = Ui();
  const ProgramSettings& o = Settings();
  const int32_t width = MainKaraokeSurface().Width();
  // A count of zero or less would break the division for the column width.
  const int32_t cells = o.Chordbarcells > 0 ? o.Chordbarcells : 1;
  const int32_t notepad = o.notpadsize == 1 ? int32_t{host.NotepadWidth} : 0;
  LowerPanelPlacement p;
  p.lockUpdates = !noLock;
  if (host.FrameMixerVisible) {
    const int32_t mixerEdge = host.ChannelDetailWidth + kMixerEdge;
    // The rows start at whichever lies further right, the mixer with its channel detail or the
    // jstfscr margin. With a detail width of 300 the mixer ends at 551: a margin of 1 gives 551, a
    // margin of 600 gives 600, a text margin of 599 and the piano at 251.
    const bool fromMixer = o.jstfscr < mixerEdge;
    const int32_t left = fromMixer ? mixerEdge : o.jstfscr;
    SetRowLefts(left);
    emit karaoke::Events().SetDxLeftRightTextRequested(fromMixer ? left : o.jstfscr - 1, notepad);
    p.pianoLeft = fromMixer ? left : kMixerEdge;
    p.imageCdgLeft = p.leggioLeft = p.samplePlayerLeft = kMixerEdge;
    p.imageCdgWidth = p.leggioWidth = p.webWidth = width - kMixerEdge;
    p.chordFlexLeft = host.MediaScrollWidth + kMixerEdge;
    p.subtitlesLeft = p.mediaExplorerLeft = p.mediaScrollLeft = p.editControlLeft = p.webLeft = kMixerEdge;
    p.chordColumnWidth = RoundHalfEven(static_cast<double>(width - kMixerEdge) / cells);
  } else {
    SetRowLefts(o.jstfscr);
    emit karaoke::Events().SetDxLeftRightTextRequested(o.jstfscr - 1, notepad);
    p.imageCdgWidth = p.leggioWidth = p.webWidth = width;
    p.chordFlexLeft = host.MediaScrollWidth;
    p.chordColumnWidth = RoundHalfEven(static_cast<double>(width) / cells);
  }
  // On failure the row edges and text margins have already changed; only the screen reset is
  // skipped.
  if (!LowerPanelsSlot.Get().ArrangeLowerPanels(p)) return;
  ResetKaraokeScreen();
}

void CheckKaraokeAreaFits() {
  const UiState& host = Ui();
  const uint8_t mode = Settings().ModalitaKaraoke;
  int lowest = -1;
  if (mode == kModernFourLinesMode) lowest = 4;
  if (mode == kMusicStandMode || mode == kMusicStandChordsMode || mode == kMusicStandSixLinesMode) lowest = 5;
  if (lowest < 0) return;
  // A row that ends exactly at the top of the chord grid still fits.
  if (host.FrameListTop - host.ChordFlexHeight < KarFrame().KaraokeRow[lowest].bottom) ArrangeKaraokeArea(false);
}

void ShowSongPicture() {
  const UiState& host = Ui();
  const uint8_t mode = Settings().MediaImgMode;
  if (FileExists(host.LinkedMediaFile) && !SongFacts().LinkedVideo() && (mode == 0 || mode == 2)) {
    emit midi::Events().SetMainBackgroundRequested(false);
  }
}

}  // namespace tb
