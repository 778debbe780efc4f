// The main window's transient notices and the timer that takes them away.
#include "app/mainw/notice_timer.h"

#include "app/mainw/mainw.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kWaitMs = 3000;  // every tick after the first

}  // namespace

void NoticeTimer::Create() {
  TimerNotify.setInterval(kWaitMs);
  QObject::connect(&TimerNotify, &QTimer::timeout, &main_, [this] { TimerNotify_Timer(); });
}

void NoticeTimer::ShowNotification(const QString& text) {
  main_.LyricArea.ShowNotice(text);
  EnableTimerNotify();
}

void NoticeTimer::ShowNotificationFullPeriod(const QString& text) {
  TimerNotify.stop();
  ShowNotification(text);
}

void NoticeTimer::StartEvery(int ms) {
  TimerNotify.setInterval(ms);
  TimerNotify.start();
}

void NoticeTimer::EnableTimerNotify() {
  // Enabling a running timer leaves its count as it is.
  if (!TimerNotify.isActive()) TimerNotify.start();
}

void NoticeTimer::RestartWait() { TimerNotify.setInterval(kWaitMs); }

void NoticeTimer::TimerNotify_Timer() {
  main_.LyricArea.HideNotice();
  TimerNotify.stop();
  main_.SongList.ClearTypedText();
  if (Settings().hideT) main_.Tablet.Hide();
  if (!StartupChecksDone) {
    // The first tick comes a second after the first activation; every later one after three.
    TimerNotify.setInterval(kWaitMs);
    StartupChecksDone = true;
    main_.Notices.CheckVendorNotice();
  }
}

}  // namespace tb
