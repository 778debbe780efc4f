// Tempo and key on the window: the keyboard and the notices they hand back.
#include "app/mainw/mainw.h"

namespace tb {

void Mainw::CreateTempoKeyButtons() {
  TempoKey.Create(FrameBottom, FrameMixer, this, TimeLine.LblTempo);
  connect(&TempoKey, &TempoKeyPanel::KeyboardReturned, this, [this] { Keys.FocusPicture1(); });
  connect(&TempoKey, &TempoKeyPanel::PauseToggleRequested, &Transport, &TransportPanel::pause_resume);
  connect(&TempoKey, &TempoKeyPanel::NoticeRequested, this, [this](const QString& text) { Notify.ShowNotification(text); });
}

}  // namespace tb
