#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

class QWidget;

namespace tb {

class ChordBar;
class ChordsTranspositor;
class ExProgressBar;

// What the window's layout tells the chord bar of the room around it
// (WindowLayout::Move_barraAccordi).
struct ChordBarRoom {
  bool listShown = false;
  QSize listSize;
  bool mixerShown = false;
  int bottomHeight = 0;  // the bottom panel's
  int melodyHeight = 0;  // what stands on the bottom panel's top: the melody bar or the sheet
  // The top of the view laid along the bottom, which the bar stands on: the media explorer's
  // or the song editor's (edit and visual mixer views); none in the normal view.
  std::optional<int> viewTop;
  bool editorView = false;
};

// The chord bar of the main window: the grid of chord cells, its progress bar over the current
// chord and the chord transposer on it, laid out from the chord settings and placed in the
// room the window's layout gives it.
class ChordBarPanel {
 public:
  // On the window, hidden; they follow the karaoke engine's chord requests from then on.
  void Create(QWidget* window);
  void LayoutChordGrid();
  // The grid shown as the chord settings say, in its place for the view and the list: on the
  // list band, beside the list at the left, or else on the bottom panel beside the mixer,
  // with its progress bar and transposer on it.
  void PlaceInWindow(const ChordBarRoom& room);
  // Whether the grid shows; the progress bar's colours; the transposer shown.
  bool GridShown() const;
  void ColourProgressBar(uint32_t back, uint32_t fill);
  void ShowTranspositor();
  // The bars' toggle hides the grid with the other bars; shown again, it is as the chord
  // settings say.
  void HideWithBars(bool hidden);
  ChordBar* ChordFlex = nullptr;
  ExProgressBar* ChordProgressBar = nullptr;
  ChordsTranspositor* ChordsTranspositor1 = nullptr;

 private:
  void check_ChordProgressPos();
  // The chord transposer sits on the chord grid; while the DJ control shows it is hidden.
  void check_ChordTranspositorPos();
  QWidget* window_ = nullptr;
  bool hiddenWithBars_ = false;
};

}  // namespace tb
