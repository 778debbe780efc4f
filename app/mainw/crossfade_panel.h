#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QLabel;
class QWidget;

namespace tb {

class TimeLinePanel;

// Crossfade and fade-out: from the playing song to the booked one, either both at once along
// the mixing preset's curves, or the playing one faded out before the booked one loads. The
// preset's name stands on the bottom panel beside the transport row.
class CrossfadePanel : public QObject {
  Q_OBJECT
 public:
  // bottom: the preset label's panel; window: the presets' editor opens over it, and a hidden
  // one mixes by itself no more; timeLine: the time left and the count-down's colour.
  void Create(QWidget* bottom, QWidget* window, TimeLinePanel* timeLine);
  // manual: the crossfade advances only by Manual_MIX.
  void Mix_now(bool& manual);
  void Manual_MIX();
  void Fade_now();
  void MixingTimer_Timer();
  void FadeOutTimer_Timer();
  // The preset label: a left click steps to the next preset, a right or Ctrl click edits them.
  void labelmixt_MouseUp(Qt::MouseButton button, bool ctrl);
  // Starts a crossfade by itself when less than the mix time is left ("Auto-Mix").
  void CheckAutoMix();
  // A MIDI song loads while a crossfade between two MIDI songs runs: the crossfade's own
  // booked song at its end, or another load (the performer's Next), which ends the crossfade.
  void MidiSongLoadsDuringCrossfade();
  // A fade-out that an engine ends before its time.
  void StopFadeOut();
  QTimer MixingTimer;
  QTimer FadeOutTimer;
  QString MixCaption() const;  // the mixing preset's name, as labelmixt shows it
  bool ManualMixRunning() const;
  QLabel* labelmixt = nullptr;  // the mixing preset's name
  struct CrossfadeValues {
    uint8_t Kind = 0;             // the pair of media kinds, 1 to 9
    double RemainingMs = 3000;    // shared with the fade-out; full again after every end
    int16_t BaseVolume = 80;      // "AudioVol" when the crossfade began: the outgoing side's
    bool ManualRunning = false;
    bool Settling = false;        // a finished crossfade waits for the songs to settle
    bool BringingIn = false;      // the end of a crossfade between MIDI songs loads the booked one
  } Crossfade;
  int32_t SettleMsPerSecond = 1000;  // the settle wait's second; tests shorten it

 signals:
  // A transient notice on the notice line.
  void NoticeRequested(const QString& text);
  // The progress on the notice line until it ends; onTextLine: on the scrolling karaoke's
  // text line too while that shows.
  void ProgressShown(const QString& text, bool onTextLine);
  // The notice line goes at the notice timer's next tick.
  void NoticeTimerRequested();
  // The scrolling karaoke's text line shows.
  void TextLineShown();
  // The display tick held while the crossfade runs, when "Frameskip" asks so.
  void DisplayTickHeld(bool held);
  // The cue player stops and the pre-listen panel closes.
  void CueStopRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // A crossfade's end waits for the songs to settle while the window keeps running.
  void SettleWait(int seconds);
  void CrossfadeLevels(int32_t in, int32_t out);
  void CrossfadeEnd();
  void StopCheck();
  // What every end of a crossfade leaves: no kind, the labels in their normal colours.
  void CrossfadeOver();

  QWidget* window_ = nullptr;
  TimeLinePanel* timeLine_ = nullptr;
};

}  // namespace tb
