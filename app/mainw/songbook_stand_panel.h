#pragma once
#include <QObject>

class QTextEdit;
class QWidget;

namespace tb {

class SongTitlePanel;
class StatusBarPanel;
class TabletOpener;

// The main window's music stand in songbook mode: the songbook shown when a song starts,
// followed on each display tick, brought back to the top after a jump.
class SongbookStandPanel : public QObject {
  Q_OBJECT
 public:
  // stand: the window's music stand, between status and bottomFrame; titles: the song
  // whose songbook it shows; tabletButton: shown with it unless the tablet panel is docked.
  void Create(QWidget* window, QTextEdit* stand, const StatusBarPanel& status, QWidget* bottomFrame,
              const SongTitlePanel* titles, TabletOpener& tabletButton);
  void SetSongbookMode();
  void FollowSongbookStand();

 private:
  QWidget* window_ = nullptr;
  QTextEdit* stand_ = nullptr;
  const StatusBarPanel* status_ = nullptr;
  QWidget* bottomFrame_ = nullptr;
  const SongTitlePanel* titles_ = nullptr;
  TabletOpener* tabletButton_ = nullptr;
};

}  // namespace tb
