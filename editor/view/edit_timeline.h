#pragma once
#include <QObject>

#include <array>
#include <cstdint>

#include "core/numbered_kinds.h"
#include "editor/lyric_timeline.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace tb {

class Edit;
class KawButton;
class LyricTimelineView;
struct EditHooks;

// The song editor's lyric and chord time line: its two opening buttons with their checks, the
// zoom, the scroll or page mode, and the pages or the scrolling the refresh lays out.
class EditTimeline : public QObject {
 public:
  // The time line along the panel's lower part, its own controls in the time line frame.
  EditTimeline(Edit& edit, QWidget* frame, const EditHooks& hooks);

  void SetUpTexts();
  // The time line's width and its buttons in the column, for a panel width wide.
  void LayOut(int width);
  bool IsOpen() const;
  void CloseTimeline();
  // The opening buttons as the loaded song allows.
  void EnableTimelineButtons();
  // The page laid out anew at the next refresh, or only the position followed again.
  void NewPage();
  void NewPosition();
  void RelayoutAtNextTick();
  void Redraw();
  void RefreshTimeline(SongKind kind, int32_t position);
  LyricTimeline& Model() { return model_; }
  int32_t WidthTwips() const { return TimelineWidthTwips; }

  // The lyric or the chord time line opened, as its button opens it.
  void IN_EDIT_KAR();
  void IN_EDIT_CHORD();

  LyricTimelineView* FrameKarEd = nullptr;
  KawButton *CmdKarEditor = nullptr, *CmdChordEditor = nullptr;
  QLabel* LabelZoom = nullptr;
  std::array<KawButton*, 2> Zoom{};
  QCheckBox* CheckScroll = nullptr;

 private:
  void OpenTimeline(bool chords);
  void ReloadTimeline();
  void Zoom_Click(int index);
  void CheckScroll_Click();

  Edit& edit_;
  const EditHooks& hooks_;
  LyricTimeline model_;
  QLabel* Label26 = nullptr;
  int32_t TimelinePageStart = -1, TimelineLastPos = -1;
  bool TimelineRefresh = false;
  int32_t TimelineWidthTwips = 0;
};

}  // namespace tb
