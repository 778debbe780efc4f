#pragma once

class QWidget;

namespace tb {

class ChordBar;
class ChordsTranspositor;
class ExProgressBar;

// The chord bar of the main window: the grid of chord cells, its progress bar over the current
// chord and the chord transposer on it, laid out from the chord settings. Where it stands in
// the window the window decides (WindowLayout::Move_barraAccordi).
class ChordBarPanel {
 public:
  // On the window, hidden; they follow the karaoke engine's chord requests from then on.
  void Create(QWidget* window);
  void LayoutChordGrid();
  void check_ChordProgressPos();
  // The chord transposer sits on the chord grid; while the DJ control shows it is hidden.
  void check_ChordTranspositorPos();
  ChordBar* ChordFlex = nullptr;
  ExProgressBar* ChordProgressBar = nullptr;
  ChordsTranspositor* ChordsTranspositor1 = nullptr;

 private:
  QWidget* window_ = nullptr;
};

}  // namespace tb
