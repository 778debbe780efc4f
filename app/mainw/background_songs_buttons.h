#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tb {

class BacktrackW;
class KawButton;

// The status bar's buttons of the background songs between songs, and the host of their
// window while it is loaded. The background mode's pictures and notices go to the window.
class BackgroundSongsButtons : public QObject {
  Q_OBJECT
 public:
  // statusBar: the buttons' place; window: the background songs window's owner;
  // logoShown: no song stands on the window.
  void Create(QWidget* statusBar, QWidget* window, std::function<bool()> logoShown);
  // Left without Ctrl: the background songs start, their window shows only while the list
  // is empty; right, or left with Ctrl: the window shows.
  void ButtonBackgr_MouseDown(int button, int shift);
  BacktrackW& LoadBacktrackW();
  void ShowBacktrackW();
  void UnloadBacktrackW();
  // Left button: the background songs end; right button: their window shows.
  void CmdBacktrack_MouseDown(int button);
  // Quick-icon command 27: the background songs on or off.
  void ToggleBacktrack();
  // The quick icon's background music: a right click on the button that stands, which shows
  // the window.
  void ShowWindowFromIcon();
  // The two buttons side by side, ending left of x on the status bar.
  void PlaceLeftOf(int x);
  // The background songs window while it is loaded, and the status bar's button shown then.
  QPointer<BacktrackW> BacktrackWindow;
  KawButton* CmdBacktrack = nullptr;
  KawButton* ButtonBackgr = nullptr;

 signals:
  void NoticeShown(const QString& text);
  // The window's picture; an empty path takes it away.
  void PictureShown(const QString& path);

 private:
  QWidget* window_ = nullptr;
};

}  // namespace tb
