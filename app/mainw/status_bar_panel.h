#pragma once
#include <QObject>

#include <cstdint>

class QFrame;
class QImage;
class QString;
class QLabel;
class QTime;
class QWidget;

namespace tb {

class FormLine;

// The status bar along the window's top, which is also its title bar: the current song and,
// while the grid has the focus, the list's selected song; the clock, the mixer and notice
// marks, and the minimise, size and close buttons on the right.
class StatusBarPanel : public QObject {
  Q_OBJECT
 public:
  void Create(QWidget* window);
  // The song labels start beside the menu bar, whose right edge stands at menuBarRight in the
  // window, and reach to the clock or the window's edge, ending before a button on their way;
  // outerTwips: the window's outer width.
  void PlaceSongLabels(int menuBarRight, int32_t outerTwips);
  // The window's row just under the bar, where a panel opens clear of the menus.
  int RowBelow() const;
  // The size switch answers clicks once the window-size commands stand behind it.
  void EnableSizeSwitch();
  // The list's selected song in the current song's place, shown while the grid has the keyboard.
  void ShowListEntry(const QString& text);
  void ShowListEntryLine(bool shown);

  // Its place as the window lays it out: across the window's width, its line to the outer
  // width, the title bar's buttons kept their distance from the window's right edge; slid
  // back to top and shown, or up by some pixels while the mouse rests.
  int Height() const;
  int Top() const;
  void FitWidth(int width);
  void StretchLine(int32_t outerTwips);
  void PlaceTitleButtons(int32_t outerTwips);
  void SlideBack(int top);
  void SlideUp(int pixels);
  // The clock at now, "h.mm"; the bar shown or hidden by turns; the large song labels of the
  // high-contrast time line.
  void ShowClock(const QTime& now);
  void ShowClockLabel(bool shown);
  void ToggleShown();
  void ShowLarge();
  // The bar shown or hidden, or its buttons taking clicks or not; the size button's picture.
  void SetShown(bool shown);
  void SetDisabled(bool disabled);
  void ShowSizeButton(const QImage& picture);
  // The notice mark, lit while a notice is new.
  void ShowNoticeMark(bool newNotice);
  QFrame* FrameStatus = nullptr;
  QLabel* BarPic = nullptr;
  FormLine* Line8 = nullptr;
  QLabel* LabelClose = nullptr;
  QLabel* LabelMaximize = nullptr;
  QLabel* Labelminimize = nullptr;
  QLabel* ImageStdNotify = nullptr;
  QLabel* ImageWinMixer = nullptr;
  QLabel* LabelWatch = nullptr;
  QLabel* LbList = nullptr;
  QLabel* LabelCurrent = nullptr;

 signals:
  void MinimizeClicked();
  void CloseClicked();
  void SizeSwitchClicked();
  void NoticeMarkClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace tb
