#pragma once
#include <QObject>

#include <array>
#include <cstdint>

class QFrame;
class QWidget;

namespace tb {

class KawButton;

// The tablet panel: command and song-list buttons for touch screens. Its buttons send the keys
// a keyboard user would press; the latched Shift and Ctrl choose the page of song lists (Shift
// code 0 to 3). What it asks of the window it raises as signals.
class TabletPanel : public QObject {
  Q_OBJECT
 public:
  // FrameTablet, hidden, at its place in the window's stacking; the buttons in it come with
  // Create. songList: the list frame, whose showing changes what the command buttons do.
  void CreateFrame(QWidget* window);
  void Create(QWidget* songList);
  // The panel shown in front with the current list names and colours, or hidden.
  void Open();
  void Hide();
  // A compact block of three rows (a narrow upright window) or a strip of two.
  void LayoutTabletPanel(bool compact);
  void TSlist_MouseDown(int16_t Index);
  void TButton_MouseDown(int16_t Index);
  void Tslist_SetNames();
  void Tslist_SetColor();
  // The buttons in two rows (portrait) or one, laid out again only on a change; the frame at
  // the right (mode 0) or the left (mode 1) of a window this wide.
  void SetPortrait(bool portrait);
  void PlaceAtSide(int32_t mode, int width);
  // Another panel's control shown on the tablet panel, where it was placed.
  void Hold(QWidget* control);
  QFrame* FrameTablet = nullptr;
  std::array<KawButton*, 9> TButton{};
  std::array<KawButton*, 10> TSlist{};
  KawButton* CheckTSh = nullptr;
  KawButton* CheckTCtrl = nullptr;
  KawButton* closeTbl = nullptr;
  uint32_t TabletButtonColour = 0;
  bool TabletPortrait = false;

 signals:
  // A key as the keyboard would send it, with the mask 1 Shift, 2 Ctrl.
  void KeySent(int key, int shift);
  void LoadFromListRequested();
  // The grid a page back (-1) or forward (1).
  void PageRequested(int direction);
  // Whatever a button did is done.
  void ButtonDone();
  void Closed();

 private:
  int16_t TabletShiftCode() const;
  QWidget* songList_ = nullptr;
};

}  // namespace tb
