#pragma once
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "midi/track_lanes.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTimer;

namespace tb {

class KawButton;

// "Visual Tracks": the song as a timeline of lanes (notes of each MIDI channel, or waveforms
// of the audio tracks) with its locators and song events, a play line that follows playback,
// and a press that seeks the song to the time under the pointer. One pixel is 250 ms.
class FormMidiTracks : public QWidget {
  Q_OBJECT
 public:
  explicit FormMidiTracks(QWidget* parent = nullptr);

  // Rebuilds every lane for the current song.
  void InitNewSong();
  // The analysed range peaks (0..1, one per column of the player's whole length) of player
  // chan, drawn into its lanes over the lane colour.
  void WaveAnalisysDone(int chan, const std::vector<float>& peaks);

  void TimerNotify_Timer();
  void PictureTracks_MouseDown(Qt::MouseButton button, int x);
  void ShapeTrack_MouseDown(int index, Qt::MouseButton button, int x);
  void move_av_Click();
  void move_ind_Click();

  const TrackLanes& Lanes() const { return lanes_; }
  const QImage& Timeline() const { return picture_; }
  int PictureLeft() const;
  int PlayLineX() const { return lineX_; }
  bool TimerRunning() const;

  QWidget* PictureTracks = nullptr;
  std::array<QLabel*, kTrackLaneCount> ShapeTrack{};
  QFrame* FrameBottom = nullptr;
  QCheckBox* CheckAutoPage = nullptr;
  KawButton *move_ind = nullptr, *move_av = nullptr;
  std::array<KawButton*, 10> CmdLoc1{};
  QLabel* LabelTitle = nullptr;
  QLabel* Label3 = nullptr;

 signals:
  // A right press on the label of lane 0..15: the main window shows its short voice menu
  // for that channel at the mouse.
  void VoiceMenuRequested(int channel);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void DrawLane(int lane, bool withNotes);
  void DrawRuler(QPainter& p);
  void DrawMarks(QPainter& p);
  void SetPictureLeft(int left);

  QTimer* TimerNotify = nullptr;
  QImage picture_;
  TrackLanes lanes_;
  int lineX_ = 0;
  int designFrameTop_ = 508, designScaleHeight_ = 579;
  bool loading_ = false;
};

}  // namespace tb
