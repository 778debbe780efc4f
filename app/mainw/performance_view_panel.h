#pragma once
#include <QObject>

#include <cstdint>
#include <functional>

class QLabel;
class QPoint;
class QWidget;

namespace tb {

// The performance view's pictures on the main window: the CD+G picture, the karaoke area's
// handle and the half-page switch of PDF pages, plain pictures whose clicks and drags come
// through this panel; and the karaoke text size steps.
class PerformanceViewPanel : public QObject {
  Q_OBJECT
 public:
  // window: the pictures stand on it, the CD+G picture under every other control, the zoom
  // mark and the handle in front of the panels made before. focusKeys: the keyboard back to
  // the window's sink; logoShown: whether the logo covers the song screens. The CD+G player
  // follows the song players' requests from then on.
  void Create(QWidget* window, std::function<void()> focusKeys, std::function<bool()> logoShown);
  // The CD+G frame at the song's position, drawn when it changed.
  void ShowCdgPicture(int64_t positionMs);
  void cmdFont1_Click();  // the karaoke text one size step smaller
  void cmdFont2_Click();  // one step larger
  void ImageCDG_Click();
  void ImageCDG_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt);
  void ImageIndicator_MouseMove(int Button, int screenX);  // the karaoke area's left edge
  void ImageIndicator_MouseUp();
  void Imagezoom_Click();  // the half-page view of PDF pages
  // Their places as the window lays them out: the handle at the karaoke area's left edge, the
  // CD+G picture over the window or across the area, and the zoom switch at the right.
  void PlaceIndicator(int left);
  void FitWindow(int width, int height);
  void PlaceCdgAcross(int left, int width);
  void SetCdgHeight(int height);
  void HideCdgPicture();
  void ClearCdgPicture();
  void ShowZoomSwitch(bool shown);
  // The CD+G picture and the half-page switch hidden, as a song stops.
  void HideSongPictures();
  QLabel* ImageCDG = nullptr;
  QLabel* Imagezoom = nullptr;
  QLabel* ImageIndicator = nullptr;

 signals:
  // The main pop-up menu, to open at that place of the screen.
  void MainMenuRequested(const QPoint& screenAt);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The song players' requests to the CD+G player (app/mainw/mainw_cdg.cpp).
  void ConnectCdgPicture();
  // The karaoke text one size step smaller (-1) or larger (1), within the steps there are.
  void StepKaraokeFont(int step);
  QWidget* window_ = nullptr;
  std::function<void()> focusKeys_;
  std::function<bool()> logoShown_;
};

}  // namespace tb
