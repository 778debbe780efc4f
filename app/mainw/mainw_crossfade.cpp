// The crossfade's notices and the display tick it holds, on the window.
#include <QLabel>
#include <QLineEdit>

#include "app/mainw/mainw.h"

namespace tb {

void WindowWiring::CreateCrossfadeTimers() {
  main_.Mixing.Create(main_.FrameBottom, &main_, main_.SongTitles.labelTitleNext, &main_.TimeLine);
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeRequested, &main_, [this](const QString& text) { main_.Notify.ShowNotification(text); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::ProgressShown, &main_, [this](const QString& text, bool onTextLine) {
    main_.LyricArea.LabelSave->setText(text);
    main_.LyricArea.LabelSave->show();
    if (onTextLine && main_.LyricArea.textsave->isVisible()) main_.LyricArea.textsave->setText(text);
  });
  QObject::connect(&main_.Mixing, &CrossfadePanel::NoticeTimerRequested, &main_, [this] { main_.Notify.EnableTimerNotify(); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::TextLineShown, &main_, [this] { main_.LyricArea.textsave->show(); });
  QObject::connect(&main_.Mixing, &CrossfadePanel::DisplayTickHeld, &main_, [this](bool held) {
    if (held) main_.DisplayTick.TimerLed.stop();
    else main_.DisplayTick.StartTimerLed();
  });
  QObject::connect(&main_.Mixing, &CrossfadePanel::CueStopRequested, &main_.Transport, &TransportPanel::ClosePreListen);
}

}  // namespace tb
