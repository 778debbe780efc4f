// The crossfade's notices and the display tick it holds, on the window.
#include <QLabel>
#include <QLineEdit>

#include "app/mainw/mainw.h"

namespace tb {

void Mainw::CreateCrossfadeTimers() {
  Mixing.Create(FrameBottom, this, SongTitles.labelTitleNext, &TimeLine);
  connect(&Mixing, &CrossfadePanel::NoticeRequested, this, [this](const QString& text) { Notify.ShowNotification(text); });
  connect(&Mixing, &CrossfadePanel::ProgressShown, this, [this](const QString& text, bool onTextLine) {
    LyricArea.LabelSave->setText(text);
    LyricArea.LabelSave->show();
    if (onTextLine && LyricArea.textsave->isVisible()) LyricArea.textsave->setText(text);
  });
  connect(&Mixing, &CrossfadePanel::NoticeTimerRequested, this, [this] { Notify.EnableTimerNotify(); });
  connect(&Mixing, &CrossfadePanel::TextLineShown, this, [this] { LyricArea.textsave->show(); });
  connect(&Mixing, &CrossfadePanel::DisplayTickHeld, this, [this](bool held) {
    if (held) DisplayTick.TimerLed.stop();
    else DisplayTick.StartTimerLed();
  });
  connect(&Mixing, &CrossfadePanel::CueStopRequested, &Transport, &TransportPanel::ClosePreListen);
  connect(&Transport, &TransportPanel::MixRequested, this, [this] {
    bool manual = false;
    Mixing.Mix_now(manual);
  });
  connect(&Transport, &TransportPanel::FadeRequested, &Mixing, &CrossfadePanel::Fade_now);
}

}  // namespace tb
