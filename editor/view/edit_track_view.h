#pragma once
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

#include "core/numbered_kinds.h"

namespace tb {

class Edit;
class KawButton;
struct EditHooks;

// The song's whole length as bars of 1 pixel per 250 ms, the locator marks and the play cursor.
class TrackView : public QWidget {
 public:
  explicit TrackView(QWidget* parent);
  int32_t TrackWidth = 0, SecondTrackWidth = 0;  // pixels
  bool SecondTrackShown = false;
  QString Caption, SecondCaption;
  int CursorX = 0;
  int Offset = 0;  // the pan, 0 to -2400 pixels
  double MarkFactor = 1;  // ms per locator unit
  bool SignShown = false;
  double SignX = 0;
  bool SelectionShown = false;  // the time line's selection
  int SelectionX = 0, SelectionWidth = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The ms per locator unit of the loaded song: its ms per tick for a MIDI song timed in ticks.
double LocatorMarkFactor();

// The song editor's track view with its pan buttons: a click seeks or picks a locator's mark,
// a drag moves the selected locator, the right button records one at a free slot.
class EditTrackView : public QObject {
 public:
  EditTrackView(Edit& edit, const EditHooks& hooks);

  // The view stretched up to right, the pan buttons beside it.
  void FitTo(int right);
  void SetVisible(bool shown);
  // The song's bars and captions; its second track's, when it has one.
  void ShowSong(int32_t lengthMs, const QString& caption, int32_t secondLengthMs, const std::string& secondFile);
  void ShowSecondTrack(bool shown);
  // The play cursor at the play position: a MIDI song's in its units of factor ms.
  void FollowPlay(SongKind kind, double position, double factor);
  void ShowSelection(bool shown, int x, int width);
  void HideSelection();
  void ShowMarks(double markFactor);
  // The selected locator's sign, at x, or none.
  void ShowSign(bool shown, double x);
  void Redraw();
  void TakeFocus();

  TrackView* PictureEdit = nullptr;
  KawButton *move_ind = nullptr, *move_av = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PanTrackView(int step);
  bool PictureEdit_Event(QEvent* event);

  Edit& edit_;
  const EditHooks& hooks_;
  bool TrackMouseDown = false;
  int32_t TrackPointerTime = 0;
};

}  // namespace tb
