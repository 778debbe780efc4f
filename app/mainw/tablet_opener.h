#pragma once

class QLabel;
class QPushButton;

namespace tb {

class Mainw;

// The tablet panel's opener: the picture and the button that show the touch buttons, with
// the pad beside the list and the self-hiding wait.
class TabletOpener {
 public:
  explicit TabletOpener(Mainw& main) : main_(main) {}
  // The picture and the hidden button, in front of the panels made before them.
  void Create();
  void CommandTablet_Click();
  QLabel* ImageTablet = nullptr;
  QPushButton* CommandTablet = nullptr;

 private:
  Mainw& main_;
};

}  // namespace tb
