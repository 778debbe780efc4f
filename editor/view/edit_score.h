#pragma once
#include <QImage>
#include <QObject>
#include <QWidget>

#include <cstdint>

#include "core/numbered_kinds.h"

class QComboBox;
class QMouseEvent;

namespace tb {

class Edit;
class MidiSheetCtl;
struct EditHooks;

// The score picture: what is drawn on it stays until it is cleared; the position line moves
// over it.
class ScorePicture : public QWidget {
 public:
  explicit ScorePicture(QWidget* parent);
  QImage Canvas;
  int LineX = 0;
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The song editor's score view over the mixer's strips: a MIDI song's bar ruler over the
// staff of the channel chosen, an audio song's waveform, a video song's time scale, each a
// block at a time with the play position's line; a click seeks there or records a locator.
class EditScoreView : public QObject {
 public:
  EditScoreView(Edit& edit, QWidget* frame, const EditHooks& hooks);

  // The score view in sight (with the staff for a MIDI song), or the strips.
  void Show(bool score);
  // Hidden behind the strips that control the song in the visual mixer, else in sight.
  void ShowInSoloMixer(bool strips);
  bool Shown() const;
  // The channel, the blocks and the waveform analysis for the song just loaded.
  void ShowForSong(SongKind kind);
  void LayOut(int width);
  void REFRESH_SCORE();
  void WaveAnalysisDone();
  // The block of the play position, drawn once it changes, and the position's line.
  void RefreshRulerStrip();

  ScorePicture* PictureMetrica = nullptr;
  QComboBox* ComboTrack = nullptr;
  MidiSheetCtl* MidiSheetCtl1 = nullptr;
  int32_t WaveBlockDrawn = -1, ScoreScrollX = 0, RulerBlockNow = 0;
  double ScoreTimePerPixel = 0;
  bool WaveAnalysisPending = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CollectScoreNotes();
  void InitSheet();
  void RulerMidi();
  void RulerWindow(SongKind kind, int32_t position);
  bool PictureMetrica_MouseDown(QMouseEvent* event);

  Edit& edit_;
  const EditHooks& hooks_;
  int32_t RulerBarsPerBlock = 4;
  double WavePixelsPerMs = 0;
  uint8_t RulerBeatsPerBar = 0, RulerBeatUnit = 4;
};

}  // namespace tb
