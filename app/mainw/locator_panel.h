#pragma once
#include <array>
#include <cstdint>

class QLabel;
class QWidget;

namespace tb {

class KawButton;

// The locator rows of the bottom panel: the playing song's, which jump, and the booked song's,
// where the performer picks the start and the end of the next song. Button i is locator i + 1.
class LocatorPanel {
 public:
  void Create(QWidget* bottom);
  void RefreshLocatorButtons();
  void RefreshSecondLocatorRow();
  void HighlightCurrentLocator();
  void ShowLocatorButtons();
  void RefreshBothRows();
  // The queued locator's button shown or hidden in turn.
  void BlinkLocator(int locator);
  // Button 1 left, 2 right.
  void CmdLoc1_MouseDown(int Index, int Button);
  void CmdLoc2_MouseDown(int Index, int Button, int Shift, int X, int Y);
  std::array<KawButton*, 10> CmdLoc1{};
  std::array<KawButton*, 10> CmdLoc2{};
  QLabel* LabelLocators2 = nullptr;
  // A fresh button's face, which the other panels' buttons go back to as well.
  uint32_t ButtonNormalColour = 0;
};

}  // namespace tb
