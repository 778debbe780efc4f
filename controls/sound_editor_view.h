#pragma once
#include <QWidget>

#include <cstdint>
#include <vector>

#include "platform/soundedit/sound_editor.h"

namespace tb {

// The waveform view of an audio editor: the sound's peaks over a shown range, the selected
// range and the playback cursor. The left button drags a new range, the right button seeks.
// Times are milliseconds of the editor's sound; an end of -1 is the end of the sound.
class SoundEditorView : public QWidget {
  Q_OBJECT
 public:
  // The mouse actions it reports.
  static constexpr int kRangeBegun = 0;
  static constexpr int kSeek = 4;

  explicit SoundEditorView(QWidget* parent = nullptr);

  // The analysed sound, shown whole; an empty waveform clears the view and its range.
  void SetWaveform(std::vector<soundedit::Peak> peaks, int32_t lengthMs);
  void ShowRange(int32_t fromMs, int32_t toMs);
  // False (and 0, 0) when no range is selected.
  bool Selection(int32_t* start, int32_t* end) const;
  // Reports the range it then holds by SelectionChanged.
  void SetSelection(bool has, int32_t start, int32_t end);
  void SetCursorMs(int32_t ms);
  int32_t ShownFrom() const { return from_; }
  int32_t ShownTo() const { return to_; }

 signals:
  void SelectionChanged(bool has, int32_t start, int32_t end);
  void MouseAction(int kind, int32_t ms);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int32_t MsAt(int x) const;
  int XOf(int32_t ms) const;
  std::vector<soundedit::Peak> peaks_;
  int32_t length_ = 0, from_ = 0, to_ = 0;
  bool has_ = false, dragging_ = false;
  int32_t start_ = 0, end_ = 0, anchor_ = 0, cursor_ = 0;
};

}  // namespace tb
