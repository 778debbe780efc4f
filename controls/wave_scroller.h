#pragma once
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

namespace tb {

// A deck's waveform scrolling under a fixed play line: the peaks (0..1, one per peakMs of the
// sound) of the span around the position, the part already played dimmer.
class WaveScroller : public QWidget {
  Q_OBJECT
 public:
  explicit WaveScroller(QWidget* parent = nullptr);

  void SetPeaks(std::vector<float> peaks, int32_t peakMs);
  void SetPosition(int32_t ms);
  // Where the sound plays now, asked every 40 ms while the scroller shows a waveform.
  void SetPositionSource(std::function<int32_t()> source);
  int32_t Position() const { return positionMs_; }
  // How many milliseconds the width shows.
  void SetSpan(int32_t ms);
  void SetColours(const QColor& back, const QColor& wave, const QColor& played);
  bool HasPeaks() const { return !peaks_.empty(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void Follow();
  std::function<int32_t()> source_;
  QTimer follow_;
  std::vector<float> peaks_;
  int32_t peakMs_ = 10, positionMs_ = 0, spanMs_ = 10000;
  QColor back_{21, 28, 28}, wave_{200, 200, 200}, played_{110, 110, 110};
};

}  // namespace tb
