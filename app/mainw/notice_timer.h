#pragma once
#include <QTimer>

class QString;

namespace tb {

class LyricAreaPanel;
class NoticePanel;
class SongListPanel;
class TabletPanel;

// The notice line's transient notices and the one-shot timer that hides them again, with the
// tablet panel and the type-ahead box; its first tick runs the start-up checks.
class NoticeTimer {
 public:
  // lyric: the notice line's; list: its type-ahead box; notices: the vendor's notice, which the
  // first tick checks.
  NoticeTimer(LyricAreaPanel& lyric, SongListPanel& list, TabletPanel& tablet, NoticePanel& notices)
      : lyric_(lyric), list_(list), tablet_(tablet), notices_(notices) {}
  // The timer at its interval, connected to its handler.
  void Create();
  void ShowNotification(const QString& text);
  // Shown for one full period, however long the one before had left.
  void ShowNotificationFullPeriod(const QString& text);
  void EnableTimerNotify();
  void StartEvery(int ms);
  void TimerNotify_Timer();
  // A running wait starts again from its full period.
  void RestartWait();
  // A one-shot delay: whatever shows something transient enables it, each tick disables it.
  QTimer TimerNotify;
  bool StartupChecksDone = false;  // the first tick ran them

 private:
  LyricAreaPanel& lyric_;
  SongListPanel& list_;
  TabletPanel& tablet_;
  NoticePanel& notices_;
};

}  // namespace tb
