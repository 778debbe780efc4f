// The chord bar of the main window: the grid of chord cells, its progress bar over the
// current chord and their place in the window.
#include <QFrame>

#include <algorithm>

#include "karaoke/view/chord_bar.h"
#include "karaoke/view/chords_transpositor.h"
#include "controls/ex_progress_bar.h"
#include "controls/midi_sheet_ctl.h"
#include "karaoke/view/melody_bar.h"
#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

constexpr int kMixerWidth = 251;
constexpr int kProgressHeight = 4;

}  // namespace

void Mainw::CreateChordBar() {
  ChordFlex = new ChordBar(this);
  ChordFlex->hide();
  ChordProgressBar = new ExProgressBar(this);
  ChordProgressBar->setObjectName(QStringLiteral("ChordProgressBar"));
  ChordProgressBar->hide();
  karaoke::KaraokeEvents& k = karaoke::Events();
  connect(&k, &karaoke::KaraokeEvents::HighlightChordCellRequested, this,
          [this](bool update) { ChordFlex->HighlightChordCell(update); });
  connect(&k, &karaoke::KaraokeEvents::ChordScrollStartRequested, this, [this](bool) { ChordFlex->StartScrolling(); });
  connect(&k, &karaoke::KaraokeEvents::ChordProgressBarStartRequested, this, [this](bool main, bool, int ms) {
    if (!main || !ChordFlex->isVisible()) return;
    ChordProgressBar->show();
    int32_t duration = ms;
    ChordProgressBar->AutoClear(duration);
  });
  connect(&k, &karaoke::KaraokeEvents::ChordProgressBarHideRequested, this, [this](bool main, bool) {
    if (main) ChordProgressBar->hide();
  });
  connect(&k, &karaoke::KaraokeEvents::ClearChordGridRequested, this, [this](bool repaint) { ChordFlex->ClearChordGrid(repaint); });
  connect(&midi::Events(), &midi::MidiEvents::ClearChordGridRequested, this,
          [this](bool repaint) { ChordFlex->ClearChordGrid(repaint); });
  connect(&midi::Events(), &midi::MidiEvents::MoveChordBarRequested, this, &Mainw::Move_barraAccordi);
  ChordsTranspositor1 = new ChordsTranspositor(this);
  ChordsTranspositor1->hide();
  connect(&songdb::Events(), &songdb::SongDbEvents::ChordsTranspositorShowRequested, this, [this] {
    ChordsTranspositor1->show();
    check_ChordTranspositorPos();
  });
  connect(&songdb::Events(), &songdb::SongDbEvents::ChordOffsetRefreshRequested, ChordsTranspositor1,
          &ChordsTranspositor::RefreshValue);
  LayoutChordGrid();
}

void Mainw::check_ChordTranspositorPos() {
  if (Ui().DjPanelShown) {
    ChordsTranspositor1->hide();
    return;
  }
  const int bottom = ChordFlex->isVisible() ? ChordFlex->y() : ChordFlex->y() + ChordFlex->height();
  ChordsTranspositor1->move(ChordFlex->x(), bottom - ChordsTranspositor1->height());
  if (ChordsTranspositor1->isVisible()) ChordsTranspositor1->raise();
}

void Mainw::LayoutChordGrid() { ChordFlex->LayoutChordGrid(width()); }

void Mainw::Move_barraAccordi() {
  const ProgramSettings& o = Settings();
  LayoutChordGrid();
  ChordFlex->setVisible(o.Mel_mode2);
  const int h = height(), g = ChordFlex->height();
  const bool list = FrameList && FrameList->isVisible();
  const bool mixer = FrameMixer && FrameMixer->isVisible();
  const int bottom = FrameBottom ? FrameBottom->height() : 0;
  // The melody bar or the sheet on the bottom bar lifts the chord bar above it.
  int melody = 0;
  if (o.PosMelodybar == 0) {
    if (MelodyBarPICALL && MelodyBarPICALL->isVisible()) melody = MelodyBarPICALL->height();
    else if (MidiSheetCtl1 && MidiSheetCtl1->isVisible()) melody = MidiSheetCtl1->height();
  }
  int left = ChordFlex->x(), top = ChordFlex->y();
  if (list && o.PosSlist == 1) {
    top = h - g - FrameList->height();
  } else if (list && o.PosSlist == 0) {
    left = FrameList->width();
    ChordFlex->ShareColumns(width() - left);
  } else if (!list) {
    left = mixer ? kMixerWidth : 0;
    ChordFlex->ShareColumns(width() - left);
    top = h - g - bottom - melody;
  }
  ChordFlex->move(left, top);
  if (ChordFlex->isVisible()) ChordFlex->raise();
  Ui().ChordFlexHeight = ChordFlex->isVisible() ? g : 0;
  SyncPadWindow();
  check_ChordProgressPos();
  check_ChordTranspositorPos();
}

void Mainw::check_ChordProgressPos() {
  if (!ChordFlex->isVisible() || Ui().DjPanelShown) {
    ChordProgressBar->hide();
    return;
  }
  const int w = ChordFlex->ColumnWidth();
  ChordProgressBar->setGeometry(ChordFlex->x() + w, ChordFlex->y() - kProgressHeight, w, kProgressHeight);
  ChordProgressBar->raise();
}

}  // namespace tb
