#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

namespace tb {

class Edit;

// The song editor's refresh: ten ticks a second while the panel is shown, each bringing the
// track view, the locators' start and end, the strips, the score and the time line into step
// with the song, and the time readout.
class EditRefreshTimer : public QObject {
 public:
  explicit EditRefreshTimer(Edit& edit);

  void Start();
  void Stop();
  // Running again after an edit, while the panel is in sight.
  void Resume();
  // The time of the pointer or the label, shown at the next tick.
  void ShowHoverTime(const QString& text);
  void ShowReadout(bool shown);
  void TimerNotify_Timer();

  QTimer TimerNotify;
  QLabel* Label1 = nullptr;

 private:
  Edit& edit_;
  QString HoverTimeText;
};

}  // namespace tb
