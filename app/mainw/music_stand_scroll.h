#pragma once
#include <QObject>
#include <QTimer>

namespace tb {

class MusicStandBoxes;

// The music stand's auto-scroll: the texts of the stands move down at the speed "scrllTxt"
// sets, while the songs' texts ask for it.
class MusicStandScroll : public QObject {
  Q_OBJECT
 public:
  void Create(MusicStandBoxes& stands);
  void TimerAutoLeggio_Timer();
  // The auto-scroll ends with the stand.
  void Stop();
  QTimer TimerAutoLeggio;

 private:
  MusicStandBoxes* stands_ = nullptr;
};

}  // namespace tb
