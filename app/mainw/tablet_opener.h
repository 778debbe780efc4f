#pragma once

#include <cstdint>

class QLabel;
class QPushButton;

namespace tb {

class Mainw;
class NoticeTimer;
class PadWindowPanel;
class SongListPanel;
class TabletPanel;
class WindowLayout;

// The tablet panel's opener: the picture and the button that show the touch buttons, with
// the pad beside the list and the self-hiding wait.
class TabletOpener {
 public:
  // list: the song list, beside which the opened panel has the chord bar placed again by the
  // layout; pad: the touch pad loaded with the panel; notify: its tick hides the panel again.
  TabletOpener(Mainw& main, const SongListPanel& list, PadWindowPanel& pad, TabletPanel& tablet, NoticeTimer& notify,
               WindowLayout& layout)
      : main_(main), list_(list), pad_(pad), tablet_(tablet), notify_(notify), layout_(layout) {}
  // The picture and the hidden button, in front of the panels made before them.
  void Create();
  void CommandTablet_Click();
  // At the right (mode 0) or the left of a window this wide, hidden in mode 2; the button
  // shown or hidden as the song asks.
  void PlaceAtSide(int32_t mode, int width);
  void ShowButton(bool shown);
  // The picture out of reach, or back.
  void SetDisabled(bool disabled);
  void ShowButtonInFront();
  QLabel* ImageTablet = nullptr;
  QPushButton* CommandTablet = nullptr;

 private:
  Mainw& main_;
  const SongListPanel& list_;
  PadWindowPanel& pad_;
  TabletPanel& tablet_;
  NoticeTimer& notify_;
  WindowLayout& layout_;
};

}  // namespace tb
