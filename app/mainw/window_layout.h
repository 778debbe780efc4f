#pragma once
#include <QPoint>
#include <QRect>

#include <cstdint>

#include "karaoke/area_layout.h"

namespace tb {

class AudienceMonitor;
class BackgroundSongsButtons;
class ChordBarPanel;
class FileDropTarget;
class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class MelodyBarPanel;
class MenuBarPanel;
class MixerPanel;
class MusicStandBox;
class NoticePanel;
class PadWindowPanel;
class PerformanceViewPanel;
class QuickIconBar;
class SongListPanel;
class SongRoadSteps;
class SongTitlePanel;
class StatusBarPanel;
class TabletOpener;
class TabletPanel;
class TimeLinePanel;
class TransportPanel;
class VideoPanel;
class WebVideoPanel;
class WindowFrame;
class WindowInput;

// Where the window's panels stand, as it has no layout manager: the whole window after a size
// change, the song list's layouts, the views along the bottom, the video picture, and the
// bars that slide away while the mouse rests. The karaoke area moves its lower panels here.
// The panels it places are given at its making, most before they are made themselves; the
// status bar and the song list are where most places start from.
class WindowLayout : public LowerPanels {
 public:
  // frame: the window's outer width; audience, video, input, tablet button and transport:
  // what the video picture's making wires; road: the song lists read ahead after a layout.
  WindowLayout(Mainw& main, StatusBarPanel& status, SongListPanel& list, WindowFrame& frame, AudienceMonitor& audience,
               WindowInput& input, SongRoadSteps& road, SongTitlePanel& titles, FileDropTarget& drops,
               LyricAreaPanel& lyric, TransportPanel& transport, ChordBarPanel& chords, MelodyBarPanel& melody,
               TimeLinePanel& timeLine, NoticePanel& notices, QuickIconBar& quickIcons, VideoPanel& video,
               TabletPanel& tablet, TabletOpener& tabletButton, PadWindowPanel& pad, WebVideoPanel& webVideo,
               LowerAreaPanels& lowerArea, BackgroundSongsButtons& backgroundSongs, MusicStandBox& stand,
               PerformanceViewPanel& performance, MenuBarPanel& mainMenu, MixerPanel& mixer);

  // The lower panels beside the mixer, where the karaoke area wants them.
  bool ArrangeLowerPanels(const LowerPanelPlacement& placement) override;

  // The whole window; the frames and the list layouts; what stands on the bottom panel, the
  // mixer and the karaoke area.
  void Form_Resize();
  void Dim_FINESTRE();
  void DIM_FIxedKarw();
  // The mixer frame, raised or not, and the line down its right edge.
  void PlaceMixerFrame();
  // The digital piano's place: beside the mixer (and the channel editor when it shows), or at
  // the left edge without the mixer, under the status bar.
  QPoint PianoPanelPlace() const;
  // The song grid and its frame from the song-list settings, then the frames
  // (app/mainw/window_layout_song_list.cpp).
  void ApplySongListLayout();
  // Both bars back in place; and, on the key timer's beat, sliding them away while the mouse
  // rests.
  void restorefullscreen();
  void AutoHideBars();

  // The chord bar placed for the view and the list (app/mainw/window_layout_views.cpp).
  void Move_barraAccordi();
  // The video song's picture made, with what the video engine asks of the window around it;
  // laid out under the status bar, above the bottom panel (mode 1).
  void CreateVideoPicture();
  void LayoutVideoDllPicture(int32_t mode);
  // Lays the song editor panel along the bottom, full width, and the views above it.
  void PlaceEditControl();
  void HideEditControl();  // the melody area comes back as its mode says
  // The area between the status bar and the bottom panel, where the web video and the music
  // stand's text box stand; left: the room kept at its left.
  QRect AreaBetweenBars(int left) const;

  int32_t BackgroundHeightReduction = 0;  // pixels
  int16_t BarsIdleCounter = 0;

 private:
  // In the bottom band the list's width is the width of one of its columns.
  void KeepBandListWidth();
  QPoint LastCursorPosition{0, 0};
  Mainw& main_;
  StatusBarPanel& status_;
  SongListPanel& list_;
  WindowFrame& frame_;
  AudienceMonitor& audience_;
  WindowInput& input_;
  SongRoadSteps& road_;
  SongTitlePanel& titles_;
  FileDropTarget& drops_;
  LyricAreaPanel& lyric_;
  TransportPanel& transport_;
  ChordBarPanel& chords_;
  MelodyBarPanel& melody_;
  TimeLinePanel& timeLine_;
  NoticePanel& notices_;
  QuickIconBar& quickIcons_;
  VideoPanel& video_;
  TabletPanel& tablet_;
  TabletOpener& tabletButton_;
  PadWindowPanel& pad_;
  WebVideoPanel& webVideo_;
  LowerAreaPanels& lowerArea_;
  BackgroundSongsButtons& backgroundSongs_;
  MusicStandBox& stand_;
  PerformanceViewPanel& performance_;
  MenuBarPanel& mainMenu_;
  MixerPanel& mixer_;
};

}  // namespace tb
