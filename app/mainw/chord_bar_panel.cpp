// The chord bar of the main window: the grid of chord cells, its progress bar over the
// current chord and the chord transposer.
#include "app/mainw/chord_bar_panel.h"

#include <optional>

#include "controls/ex_progress_bar.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/view/chord_bar.h"
#include "karaoke/view/chords_transpositor.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

// Builds three chord widgets on one window, ties them to the karaoke, MIDI and song database
// events, and keeps them aligned. The grid is the anchor: PlaceInWindow and HideWithBars first
// settle whether it shows, then the two check methods set the progress bar and the transposer from
// its position. Ui().ChordFlexHeight publishes the height the grid takes, 0 while it is not
// visible. Create must come before the other methods, which use its widgets without a null test.
constexpr int kProgressHeight = 4;
constexpr int kMixerWidth = 251;

}  // namespace

void ChordBarPanel::Create(QWidget* window) {
  window_ = window;
  ChordFlex = new ChordBar(window);
  ChordFlex->hide();
  ChordProgressBar = new ExProgressBar(window);
  ChordProgressBar->setObjectName(QStringLiteral("ChordProgressBar"));
  ChordProgressBar->hide();
  karaoke::KaraokeEvents& k = karaoke::Events();
  // The panel is no QObject, so the widgets are the receivers and a connection ends with its
  // widget. The lambdas reach through the panel itself, which therefore has to live as long as
  // they do.
  QObject::connect(&k, &karaoke::KaraokeEvents::HighlightChordCellRequested, ChordFlex,
                   [this](bool update) { ChordFlex->HighlightChordCell(update); });
  QObject::connect(&k, &karaoke::KaraokeEvents::ChordScrollStartRequested, ChordFlex,
                   [this](bool) { ChordFlex->StartScrolling(); });
  QObject::connect(&k, &karaoke::KaraokeEvents::ChordProgressBarStartRequested, ChordProgressBar,
                   [this](bool main, bool, int ms) {
                     if (!main || !ChordFlex->isVisible()) return;
                     ChordProgressBar->show();
                     int32_t duration = ms;
                     ChordProgressBar->AutoClear(duration);
                   });
  QObject::connect(&k, &karaoke::KaraokeEvents::ChordProgressBarHideRequested, ChordProgressBar,
                   [this](bool main, bool) {
                     if (main) ChordProgressBar->hide();
                   });
  QObject::connect(&k, &karaoke::KaraokeEvents::ClearChordGridRequested, ChordFlex,
                   [this](bool repaint) { ChordFlex->ClearChordGrid(repaint); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::ClearChordGridRequested, ChordFlex,
                   [this](bool repaint) { ChordFlex->ClearChordGrid(repaint); });
  ChordsTranspositor1 = new ChordsTranspositor(window);
  ChordsTranspositor1->hide();
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::ChordsTranspositorShowRequested, ChordsTranspositor1,
                   [this] {
                     // Shown first, because the placing raises the transposer only when it is
                     // visible; while the DJ panel shows, the same call hides it again.
                     ChordsTranspositor1->show();
                     check_ChordTranspositorPos();
                   });
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::ChordOffsetRefreshRequested, ChordsTranspositor1,
                   &ChordsTranspositor::RefreshValue);
  LayoutChordGrid();
}

void ChordBarPanel::check_ChordTranspositorPos() {
  if (Ui().DjPanelShown) {
    ChordsTranspositor1->hide();
    return;
  }
  // A visible grid carries the transposer on its top edge; without it the transposer goes down to
  // the grid's bottom edge. With y 500, height 60 and a transposer 30 high, its top is at 470 or
  // at 530.
  const int bottom = ChordFlex->isVisible() ? ChordFlex->y() : ChordFlex->y() + ChordFlex->height();
  ChordsTranspositor1->move(ChordFlex->x(), bottom - ChordsTranspositor1->height());
  if (ChordsTranspositor1->isVisible()) ChordsTranspositor1->raise();
}

void ChordBarPanel::LayoutChordGrid() { ChordFlex->LayoutChordGrid(window_->width()); }

void ChordBarPanel::check_ChordProgressPos() {
  if (!ChordFlex->isVisible() || Ui().DjPanelShown) {
    ChordProgressBar->hide();
    return;
  }
  const int w = ChordFlex->ColumnWidth();
  // Over the second column, just above the grid: x 251, y 500 and columns of 80 give x 331, y 496,
  // width 80. The bar is not shown here; the start request does that.
  ChordProgressBar->setGeometry(ChordFlex->x() + w, ChordFlex->y() - kProgressHeight, w, kProgressHeight);
  ChordProgressBar->raise();
}

bool ChordBarPanel::GridShown() const { return ChordFlex->isVisible(); }

void ChordBarPanel::PlaceInWindow(const ChordBarRoom& room) {
  const ProgramSettings& o = Settings();
  LayoutChordGrid();
  ChordFlex->setVisible(o.Mel_mode2 && !hiddenWithBars_);
  const int h = window_->height(), g = ChordFlex->height();
  // Starts from the present position: a branch that sets one coordinate leaves the other as it
  // was.
  QPoint at = ChordFlex->pos();
  std::optional<int> sharedWidth;  // none: the cells keep their columns
  if (room.viewTop) {
    const int onView = *room.viewTop - g - 2;
    if (room.editorView) {
      // On the list band while that stands above the editor.
      const int onList = h - g - room.listSize.height();
      // With h 900, g 60 and a list 200 high, onList is 640. A view top of 700 lies below that, so
      // the bar goes to 640; a view top of 600 does not, and the bar goes to 600 - 60 - 2 = 538.
      at.setY(room.listShown && onList < *room.viewTop ? onList : onView);
    } else {
      at.setX(room.mixerShown ? kMixerWidth : 0);
      at.setY(onView);
    }
  } else if (room.listShown && o.PosSlist == 1) {
    at.setY(h - g - room.listSize.height());
  } else if (room.listShown && o.PosSlist == 0) {
    at.setX(room.listSize.width());
    sharedWidth = window_->width() - at.x();
  } else if (!room.listShown) {
    at.setX(room.mixerShown ? kMixerWidth : 0);
    // The columns share what is left of the window: 1200 wide with the mixer shown gives 1200 -
    // 251 = 949.
    sharedWidth = window_->width() - at.x();
    at.setY(h - g - room.bottomHeight - room.melodyHeight);
  }
  if (sharedWidth) ChordFlex->ShareColumns(*sharedWidth);
  ChordFlex->move(at);
  if (ChordFlex->isVisible()) ChordFlex->raise();
  // Qt's isVisible also needs the parents shown, so a grid switched on in a window still hidden
  // counts as 0 here.
  Ui().ChordFlexHeight = ChordFlex->isVisible() ? g : 0;
  check_ChordProgressPos();
  check_ChordTranspositorPos();
}

void ChordBarPanel::ColourProgressBar(uint32_t back, uint32_t fill) {
  ChordProgressBar->setBackColor(back);
  ChordProgressBar->setFillcolor(fill);
}

void ChordBarPanel::ShowTranspositor() { ChordsTranspositor1->show(); }

void ChordBarPanel::HideWithBars(bool hidden) {
  // Remembered so that a later PlaceInWindow does not bring the grid back while the bars are
  // hidden.
  hiddenWithBars_ = hidden;
  ChordFlex->setVisible(Settings().Mel_mode2 && !hidden);
  if (ChordFlex->isVisible()) ChordFlex->raise();
  Ui().ChordFlexHeight = ChordFlex->isVisible() ? ChordFlex->height() : 0;
  check_ChordProgressPos();
  check_ChordTranspositorPos();
}

}  // namespace tb
