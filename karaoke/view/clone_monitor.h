#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenuBar;

namespace tb {

// "Clone Monitor": a scalable copy of the main window or of the karaoke monitor for a
// further display. On every tick of its timer it takes the source window's picture and
// stretches it over its own client area. The source is picked in its menu
// "Screen Selection" and kept in "clnscrn"; a double click switches the border.
class CloneMonitor : public QWidget {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<QWidget*()> mainWindow;
    std::function<QWidget*()> karaokeMonitor;  // nullptr while it does not exist
    std::function<void()> focusMainWindow;
    std::function<void()> unloaded;  // the window closed: the menu items lose their ticks
  };
  explicit CloneMonitor(Hooks hooks, QWidget* parent = nullptr);
  ~CloneMonitor() override;

  void SwitchBorder();
  void FrameTimer_Timer();
  void popSelectedScreen_Click(int index);

  QMenuBar* MenuBar = nullptr;
  std::array<QAction*, 2> popSelectedScreen{};
  QTimer FrameTimer;

  // The picture of the last copy, as it is shown.
  const QImage& Picture() const { return picture_; }
  // The client area the copy fills: below the menu bar.
  QRect PictureArea() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void TickSource();

  Hooks hooks_;
  QImage picture_;
};

// The tick period for the refresh step "Fps" (0..3 = 50, 100, 200, 400 ms); a video or web
// song copies every 40 ms; another step keeps current.
int CloneFramePeriod(int32_t fps, bool videoSong, int current);

}  // namespace tb
