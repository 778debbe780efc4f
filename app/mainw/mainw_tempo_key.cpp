// Tempo and key on the window: the keyboard and the notices they hand back.
#include "app/mainw/mainw.h"

namespace tb {

void WindowWiring::CreateTempoKeyButtons() {
  main_.TempoKey.Create(main_.FrameBottom, main_.FrameMixer, &main_, main_.TimeLine);
  QObject::connect(&main_.TempoKey, &TempoKeyPanel::KeyboardReturned, &main_, keysBack_);
  QObject::connect(&main_.TempoKey, &TempoKeyPanel::NoticeRequested, &main_,
                   [&notify = main_.Notify](const QString& text) { notify.ShowNotification(text); });
}

}  // namespace tb
