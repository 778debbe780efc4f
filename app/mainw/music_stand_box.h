#pragma once
#include <memory>

#include "songs/music_stand.h"

class QObject;
class QRect;
class QString;
class QTextEdit;
class QWidget;

namespace tb {
namespace songs {
struct StandText;
}

// The window's music stand: the text box LeggioRTF over the lyric area, and the stands the
// songs' texts and the auto-scroll move (the karaoke monitor has no box of its own yet).
class MusicStandBox : public MusicStandBoxes {
 public:
  // The box, hidden, in its place on the window.
  void Create(QWidget* window);
  ScrollableText* VisibleMainStand() override;
  ScrollableText* VisibleMonitorStand() override;
  // Its place as the window lays it out: a shown box fills the lyric area; across the
  // karaoke area.
  void FitShown(int width, int height);
  void PlaceAcross(int left, int width);
  // A song's text shown in place, in its look: blank lines ahead of it for the auto-scroll,
  // its colours, centred or not, from its start; a text that could not be read; hidden.
  void ShowText(const songs::StandText& look, const QRect& place);
  void ShowError(const QString& text);
  void Hide();
  bool Shown() const;
  QString PlainText() const;
  // The box and the page inside it, whose clicks and focus filter watches.
  void InstallEventFilter(QObject* filter);
  bool IsBox(const QObject* watched) const;
  bool IsPage(const QObject* watched) const;
  QTextEdit* LeggioRTF = nullptr;

 private:
  std::unique_ptr<ScrollableText> scroll_;
};

}  // namespace tb
