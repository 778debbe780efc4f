// The crossfade's notices and the display tick it holds, on the window.
#include "app/mainw/mainw.h"

namespace tb {

// Sets up the crossfade on the bottom bar and passes its signals on to the window's parts:
// notices, lyric area, display tick and transport. Signals that carry a text or a state hand it
// over unchanged.
void WindowWiring::CreateCrossfadeTimers() {
  main_.Mixing.Create(main_.FrameBottom, &main_, &main_.TimeLine);
  // The window is the context object, so Qt drops the connection with it and the captured
  // reference to its member is not used afterwards.
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeRequested, &main_,
                   [&notify = main_.Notify](const QString& text) { notify.ShowNotification(text); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::ProgressShown, &main_.LyricArea, &LyricAreaPanel::ShowProgress);
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeTimerRequested, &main_,
                   [&notify = main_.Notify] { notify.EnableTimerNotify(); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::TextLineShown, &main_.LyricArea, &LyricAreaPanel::ShowTextLine);
  QObject::connect(&main_.Mixing, &CrossfadePanel::DisplayTickHeld, &main_,
                   [&tick = main_.DisplayTick](bool held) { tick.HoldTimerLed(held); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::CueStopRequested, &main_.Transport, &TransportPanel::ClosePreListen);
}

}  // namespace tb
