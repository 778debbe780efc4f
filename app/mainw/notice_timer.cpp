// The main window's transient notices and the timer that takes them away.
#include "app/mainw/notice_timer.h"

#include "app/mainw/lyric_area_panel.h"
#include "app/mainw/notice_panel.h"
#include "app/mainw/song_list_panel.h"
#include "app/mainw/tablet_panel.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kWaitMs = 3000;  // every tick after the first

}  // namespace

void NoticeTimer::Create() {
  TimerNotify.setInterval(kWaitMs);
  QObject::connect(&TimerNotify, &QTimer::timeout, [this] { TimerNotify_Timer(); });
}

void NoticeTimer::ShowNotification(const QString& text) {
  lyric_.ShowNotice(text);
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
  lyric_.HideNotice();
  TimerNotify.stop();
  list_.ClearTypedText();
  if (Settings().hideT) tablet_.Hide();
  if (!StartupChecksDone) {
    // The first tick comes a second after the first activation; every later one after three.
    TimerNotify.setInterval(kWaitMs);
    StartupChecksDone = true;
    notices_.CheckVendorNotice();
  }
}

}  // namespace tb
