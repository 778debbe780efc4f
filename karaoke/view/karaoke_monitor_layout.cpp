// The monitor's layout pass: every area placed for the client size and the options, and the
// row geometry published for the renderers.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <cmath>

#include "karaoke/view/chord_bar.h"
#include "controls/ex_progress_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "controls/video_picture.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/melody_bar.h"
#include "karaoke/view/monitor_scroll_bar.h"
#include "controls/window_helpers.h"
#include "karaoke/monitor_drawing.h"
#include "core/ui_state.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"

namespace tb {

void KarMonitor::SizeTitleBox(QLineEdit* box, uint8_t step) {
  if (step == 0) return;
  box->resize(120 * step + 160, 2 * step + 16);
  QFont f = box->font();
  f.setPointSize(6 * step + 6);
  box->setFont(f);
}

void KarMonitor::LayoutMelodyArea(int W, int H, int Bar) {
  const ProgramSettings& o = Settings();
  LayoutMonitorChordGrid();
  const int C = ChordFlex->height();
  // Above the scrolling bar: the melody bar on the bottom edge (or at the top), the chord grid
  // above it, the title boxes on the grid. Another position of the bar places none of them.
  // The sheet takes the bar's place; the title boxes stand where the bar's height puts them.
  int bottom = H - Bar, chordBottom = H - Bar;
  if (o.MelodyBarMON == 0) {
    MelodyBarPICALL->hide();
    MidiSheetCtl1->hide();
  } else if (o.PosMelodybar <= 1) {
    MidiSheetCtl1->resize(MidiSheetCtl1->width(), MidiSheetCtl1->GetHeight());
    const int M = MelodyBarPICALL->height(), S = MidiSheetCtl1->height();
    int sheetTop = 0;
    if (o.PosMelodybar == 0) {
      MelodyBarPICALL->move(MelodyBarPICALL->x(), H - M - Bar);
      bottom -= M;
      chordBottom -= MidiSheetCtl1->isVisible() ? S : M;
      sheetTop = H - S - Bar;
    } else {
      MelodyBarPICALL->move(MelodyBarPICALL->x(), 0);
    }
    MidiSheetCtl1->setGeometry(0, sheetTop, frameGeometry().width(), S);
    if (MidiSheetCtl1->isVisible()) MidiSheetCtl1->raise();
  }
  if (o.MelodyBarMON == 0 || o.PosMelodybar <= 1) {
    ChordFlex->move(0, chordBottom - C);
    TextTitleNext->move(0, bottom - C - TextTitleNext->height());
    TextInfoCurrent->move(0, bottom - C - TextInfoCurrent->height());
  }
  TextTitleNext->move(W - TextTitleNext->width(), TextTitleNext->y());
  TextInfoCurrent->move(0, TextInfoCurrent->y());
  check_ChordProgressPos();
}

void KarMonitor::Form_Resize() {
  // A drag of the border runs the pass once, when the button is let go.
  if (GetMouseButtons() == 1) {
    LayoutPending = true;
    return;
  }
  const ProgramSettings& o = Settings();
  MonitorRenderState& m = KarMonitorState();
  const int W = width(), H = height();
  const int Bar = PictureScrollTxt->isHidden() ? 0 : PictureScrollTxt->ScrollBarHeight;

  ImageLogo->move(W / 2 - ImageLogo->width() / 2, H / 2 - ImageLogo->height() / 2);
  SET_KARWINDOW_FONTS_AND_COLORS();
  QFont stripFont = PictureLogVid->font();
  stripFont.setPointSizeF(MonitorKaraokeSurface().WindowFontPoints());
  PictureLogVid->setFont(stripFont);
  Ui().KarMonitorFontSize = int32_t(std::lround(stripFont.pointSizeF()));
  PictureLogVid->resize(W, PictureLogVid->height());

  FrameBanner->setGeometry(0, 0, W, H / 6);
  ImageBANNER->setGeometry(0, 0, frameGeometry().width(), frameGeometry().height() / 6);
  BannerHeight = o.banner.empty() ? 0 : FrameBanner->height();
  ImageCDG->setGeometry(0, BannerHeight, W, std::max(H - BannerHeight, 0));
  PictureVideo->setGeometry(ImageCDG->geometry());
  LeggioRTF->setGeometry(ImageCDG->geometry());
  // Until the status tick has fitted the lyric view, its size stays.
  const int viewHeight = std::max(H - BannerHeight, 0);
  if (m.MonitorDxViewReady) DxViewK().Resize(W, viewHeight);

  // The renderers draw on the whole client area; a new size repaints the background, so
  // the lyrics are drawn again on the next tick.
  KaraokeSurface& s = MonitorKaraokeSurface();
  if (s.Width() != W || s.Height() != H) {
    s.Resize(W, H);
    Lyrics().SlotRedraw.fill(true);
  }
  m.BannerFrameHeight = o.banner.empty() ? 0 : FrameBanner->height();
  LayoutKarMonitorArea();
  ComputeMonitorLineRects(7);

  if (o.SongListInKarmon) CopyFileGridToKarMonitor();
  SizeTitleBox(TextTitleNext, o.showKmonpr);
  SizeTitleBox(TextInfoCurrent, o.kmoninfo);
  LayoutMelodyArea(W, H, Bar);
  if (o.PosTxtVid == 1) PictureLogVid->move(0, 0);
  if (o.PosTxtVid == 0) PictureLogVid->move(0, H - PictureLogVid->height() - Bar);
  Logo2->move(W - Logo2->width(), Logo2->y());

  m.MonitorMaxTextWidth = W;
  if (o.Tbffmode && texts_.layoutVideoPicture) texts_.layoutVideoPicture();
  m.MonitorSmallLogoFits = H >= 400;
  if (!m.MonitorSmallLogoFits) Logo2->hide();
  PictureScrollTxt->setGeometry(0, H - PictureScrollTxt->height(), W, PictureScrollTxt->height());
  PictureScrollTxt->ImageClose->move(W - 14, 0);
  SetKarMonitorBackground(false);
  // A view that has shown a frame keeps the sizes it had: re-armed, it lays its lines out for
  // the new ones, not cut at the right edge and under the scrolling bar.
  DxView& view = DxViewK();
  if (m.MonitorDxViewReady && view.IS_RUNNING() && (view.ViewWidth() != static_cast<float>(W) || view.ViewHeight() != static_cast<float>(viewHeight))) {
    view.REARM_VIEW(true);
  }
  view.SetCoveredBottom(Bar);
  PlaceSingStartBar();
}

void KarMonitor::PlaceSingStartBar() {
  const int W = width(), H = height(), w = ExProgressBar1->width(), h = ExProgressBar1->height();
  int top = (H - h) / 9 - h;
  // On a low window that place meets a line of the lyric view: the bar goes under it.
  const DxView& view = DxViewK();
  for (int k = 0; KarMonitorState().DxViewVisible && k < view.MaxLines(); ++k) {
    const auto [lineTop, lineBottom] = view.LineExtent(k);
    if (top < BannerHeight + lineBottom && top + h > BannerHeight + lineTop) {
      top = BannerHeight + static_cast<int>(std::ceil(lineBottom)) + 1;
    }
  }
  ExProgressBar1->move((W - w) / 2, top);
}

}  // namespace tb
