#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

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
  // Whether the grid shows; shown or hidden; its height and place; moved to at, in front while
  // it shows, its cells shared over sharedWidth when it is given. The progress bar's colours;
  // the transposer shown.
  bool GridShown() const;
  void ShowGrid(bool shown);
  int GridHeight() const;
  QPoint GridPlace() const;
  void PlaceGrid(const QPoint& at, std::optional<int> sharedWidth);
  void ColourProgressBar(uint32_t back, uint32_t fill);
  void ShowTranspositor();
  ChordBar* ChordFlex = nullptr;
  ExProgressBar* ChordProgressBar = nullptr;
  ChordsTranspositor* ChordsTranspositor1 = nullptr;

 private:
  QWidget* window_ = nullptr;
};

}  // namespace tb
