// The crossfade's notices and the display tick it holds, on the window.
#include "app/mainw/mainw.h"

namespace tb {

void WindowWiring::CreateCrossfadeTimers() {
  main_.Mixing.Create(main_.FrameBottom, &main_, &main_.TimeLine);
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeRequested, &main_, [this](const QString& text) { main_.Notify.ShowNotification(text); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::ProgressShown, &main_.LyricArea, &LyricAreaPanel::ShowProgress);
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeTimerRequested, &main_, [this] { main_.Notify.EnableTimerNotify(); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::TextLineShown, &main_.LyricArea, &LyricAreaPanel::ShowTextLine);
  QObject::connect(&main_.Mixing, &CrossfadePanel::DisplayTickHeld, &main_, [this](bool held) { main_.DisplayTick.HoldTimerLed(held); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::CueStopRequested, &main_.Transport, &TransportPanel::ClosePreListen);
}

}  // namespace tb
