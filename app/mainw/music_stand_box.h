#pragma once
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "songs/music_stand.h"

class QObject;
class QRect;
class QTextEdit;
class QWidget;

namespace tb {
namespace songs {
struct StandText;
}

// A music stand: the text box LeggioRTF over the lyric area of the window or of the karaoke
// monitor. The window's stand tells the songs' texts and the auto-scroll both stands.
class MusicStandBox : public MusicStandBoxes {
 public:
  // The box, hidden, in its place on the window; or a box the monitor made.
  void Create(QWidget* window);
  void Attach(QTextEdit* box);
  // The monitor's stand, once the monitor is made.
  void SetMonitorStand(MusicStandBox* monitor);
  ScrollableText* VisibleMainStand() override;
  ScrollableText* VisibleMonitorStand() override;
  // Its place as the window lays it out: a shown box fills the lyric area; across the
  // karaoke area.
  void FitShown(int width, int height);
  void PlaceAcross(int left, int width);
  // A song's text shown in place, in its look: blank lines ahead of it for the auto-scroll,
  // its colours, centred or not, from its start; a text that could not be read; hidden.
  // A long text is in the box a few pieces at a time: those around the view, the next ones
  // put in as the view nears the end, the earlier ones as it nears the top.
  void ShowText(const songs::StandText& look, const QRect& place);
  void ShowError(const QString& text);
  void Hide();
  bool Shown() const;
  // The text shown, as plain text: the whole of a long one, not only the part the box holds.
  QString PlainText() const;
  // The box and the page inside it, whose clicks and focus filter watches.
  void InstallEventFilter(QObject* filter);
  bool IsBox(const QObject* watched) const;
  bool IsPage(const QObject* watched) const;
  QTextEdit* LeggioRTF = nullptr;

 private:
  void Fill();
  // Lays the box out, so that its bar has its range; the document's height.
  double LaidOutHeight() const;
  void Moved(int value);
  void MoveWindow(size_t first);
  // The box holds the text's last pieces, the view at their end, or its first, at its top.
  void ShowEnd(bool last);
  int PieceBlocks(size_t piece);
  int FirstBlockOf(size_t piece);
  QString Piece(size_t piece) const;

  std::unique_ptr<ScrollableText> scroll_;
  MusicStandBox* monitor_ = nullptr;
  // The text shown, cut into pieces; the box holds pieces [first_, last_), after the blank
  // lines when it holds the first.
  std::string text_;
  std::vector<size_t> ends_;
  std::vector<int> blocks_;  // each piece's blocks in the box, -1 not yet counted
  QString blank_;
  int blankBlocks_ = 0;
  bool rich_ = false, centred_ = false;
  int32_t foreground_ = -1;
  size_t first_ = 0, last_ = 0;
  int lastValue_ = 0;
  bool moving_ = false;
};

}  // namespace tb
