// Where the main window's panels stand: the list layouts, the window sizes, the bars that slide
// away while the mouse rests, and the lower panels beside the mixer where the karaoke area
// starts.
#include <QCursor>
#include <QFrame>

#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "app/mainw/window_look.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/lyric_chord_state.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using forms::ToTwips;
using forms::Twips;
using look::MoveLeft;
using look::MoveTop;
using look::SetHeight;

constexpr int kStatusBarTop = -23;  // 30 of its 53 pixels show
constexpr int kBottomPanelOverhang = 250;  // the narrow window keeps the panel's start outside

}  // namespace

WindowLayout::WindowLayout(Mainw& main, StatusBarPanel& status, SongListPanel& list, WindowFrame& frame,
                           AudienceMonitor& audience, WindowInput& input, SongRoadSteps& road, SongTitlePanel& titles,
                           FileDropTarget& drops, LyricAreaPanel& lyric, TransportPanel& transport,
                           ChordBarPanel& chords, MelodyBarPanel& melody, TimeLinePanel& timeLine,
                           NoticePanel& notices, QuickIconBar& quickIcons, VideoPanel& video, TabletPanel& tablet,
                           TabletOpener& tabletButton, PadWindowPanel& pad, WebVideoPanel& webVideo,
                           LowerAreaPanels& lowerArea, BackgroundSongsButtons& backgroundSongs, MusicStandBox& stand,
                           PerformanceViewPanel& performance, MenuBarPanel& mainMenu, MixerPanel& mixer)
    : main_(main), status_(status), list_(list), frame_(frame), audience_(audience), input_(input), road_(road),
      titles_(titles), drops_(drops), lyric_(lyric), transport_(transport), chords_(chords), melody_(melody),
      timeLine_(timeLine), notices_(notices), quickIcons_(quickIcons), video_(video), tablet_(tablet),
      tabletButton_(tabletButton), pad_(pad), webVideo_(webVideo), lowerArea_(lowerArea),
      backgroundSongs_(backgroundSongs), stand_(stand), performance_(performance), mainMenu_(mainMenu),
      mixer_(mixer) {}

void WindowLayout::Form_Resize() {
  if (!Ui().MainWindowLoaded) return;
  ProgramSettings& s = Settings();
  QFrame* bottom = main_.FrameBottom;
  const int sw = main_.width(), sh = main_.height();
  // The panels move together: nothing repaints until they all stand.
  main_.setUpdatesEnabled(false);

  if (s.jstfscr > sw - 100) s.jstfscr = sw - 100;
  if (s.jstfscr < 1) s.jstfscr = 1;
  performance_.PlaceIndicator(s.jstfscr);
  const int statusHeight = status_.Height();
  BackgroundHeightReduction = bottom->height() - statusHeight;
  Ui().PictureAreaHeight = main_.height() - BackgroundHeightReduction;

  lyric_.ResizeKaraokeSurface();
  ClearKaraokeArea();
  Dim_FINESTRE();
  DIM_FIxedKarw();
  ResetKaraokeScreen();

  lyric_.PlaceCentred(sw, sh);
  timeLine_.CentreCountDownBars(sw);

  // The title bar's buttons keep their distance from the window's right edge.
  const int32_t outer = frame_.OuterWidthTwips();
  status_.PlaceTitleButtons(outer);
  MoveLeft(main_.ButtonWebMonitor, Twips(outer - 2500));
  backgroundSongs_.PlaceLeftOf(main_.ButtonWebMonitor->x());
  status_.PlaceSongLabels(mainMenu_.RightEdge(), outer);
  Lyrics().SlotRedraw[0] = true;

  LayoutVideoDllPicture(1);
  const int bottomTop = sh - bottom->height();
  lyric_.PlaceSecondTrack(bottomTop);
  drops_.PlaceBookingFrame(bottomTop);
  stand_.FitShown(main_.frameGeometry().width(), bottomTop - statusHeight);
  main_.setUpdatesEnabled(true);

  KeepBandListWidth();
  // A chord bar on show keeps its place on the window's lower edge and its cells the window's
  // width; a hidden one is placed when it shows.
  melody_.Move_MelodySheet();
  if (chords_.GridShown()) Move_barraAccordi();
  if (s.jstfscr > 1) ArrangeKaraokeArea(false);
  if (melody_.MelodyBarShown()) melody_.PrepareMelodyBar();
}

void WindowLayout::Dim_FINESTRE() {
  const ProgramSettings& s = Settings();
  const int sw = main_.width(), sh = main_.height();
  const int statusHeight = status_.Height(), bottomHeight = main_.FrameBottom->height();

  status_.FitWidth(sw);
  notices_.PlaceAtRight(sw);
  list_.FitWindow(main_.size(), statusHeight, status_.RowBelow(), bottomHeight);
  lyric_.PlaceLogStrip(s.PosTxtVid, statusHeight, sh - bottomHeight);
  webVideo_.Place(AreaBetweenBars(0));

  // A narrow upright window takes the tablet in two rows and lets the bottom panel start
  // outside its left edge.
  const bool narrow = sw < 1024 && sw < sh;
  tablet_.SetPortrait(narrow);
  const int overhang = narrow ? kBottomPanelOverhang : 0;
  main_.FrameBottom->setGeometry(-overhang, main_.FrameBottom->y(), sw + overhang, main_.FrameBottom->height());

  // A quick icon shows only when it ends more than 30 twips before the window's right edge.
  quickIcons_.ShowThoseEndingBefore(frame_.OuterWidthTwips() - ToTwips(main_.FrameBottom->x()) - 30);
}

void WindowLayout::DIM_FIxedKarw() {
  const ProgramSettings& s = Settings();
  const int sw = main_.width(), sh = main_.height();
  const int bottomHeight = main_.FrameBottom->height();

  MoveTop(main_.FrameBottom, sh - bottomHeight);
  MoveTop(main_.PreAscolto1, sh - bottomHeight - main_.PreAscolto1->height());
  main_.ctrVudurUziduzu1->move(sw - main_.ctrVudurUziduzu1->width(), sh - bottomHeight - main_.ctrVudurUziduzu1->height());
  lowerArea_.PlaceDjPanel(sw, sh - bottomHeight);
  SetHeight(main_.FrameMixer, sh - status_.Top() - main_.FrameMixer->y());

  const int32_t outer = frame_.OuterWidthTwips();
  main_.Line1[0]->setY(0);
  main_.Line1[0]->setX2(outer);
  status_.StretchLine(outer);
  main_.Line1[1]->setY2(ToTwips(main_.FrameMixer->height()));

  performance_.FitWindow(sw, sh);
  if (DxView1().IS_RUNNING()) DxView1().Resize(sw, sh);

  tablet_.PlaceAtSide(s.TabletPosMode, sw);
  tabletButton_.PlaceAtSide(s.TabletPosMode, sw);
  chords_.LayoutChordGrid();
  MoveLeft(main_.ShapeCsin, sw - main_.ShapeCsin->width() - 8);
  ApplyKaraokeFontSize();
}

void WindowLayout::PlaceMixerFrame() {
  mixer_.PlaceFrame(status_.Top(), status_.Height(), main_.height());
  main_.Line1[1]->setY2(ToTwips(main_.FrameMixer->height()));
}

QPoint WindowLayout::PianoPanelPlace() const {
  const int left = main_.FrameMixer->isVisible() ? main_.FrameMixer->width() + Ui().ChannelDetailWidth : 0;
  return {left, status_.RowBelow()};
}

QRect WindowLayout::AreaBetweenBars(int left) const {
  const int top = status_.Height();
  return {left, top, main_.width() - left, main_.height() - main_.FrameBottom->height() - top};
}

void WindowLayout::KeepBandListWidth() {
  ProgramSettings& s = Settings();
  if (s.PosSlist == 1 && s.MainCols != 0) s.SlistWidth = ToTwips(list_.GridWidth()) / s.MainCols;
}

void WindowLayout::restorefullscreen() {
  status_.SlideBack(kStatusBarTop);
  const int bottomTop = main_.height() - main_.FrameBottom->height();
  if (main_.FrameBottom->y() != bottomTop) MoveTop(main_.FrameBottom, bottomTop);
  BarsIdleCounter = 0;
  if (main_.FrameBottom->isHidden()) main_.FrameBottom->show();
}

void WindowLayout::AutoHideBars() {
  const QPoint cursor = QCursor::pos();
  if (cursor != LastCursorPosition) {
    LastCursorPosition = cursor;
    restorefullscreen();
  }
  // 100 quiet ticks in place, 38 ticks sliding 2 pixels each, then out until the mouse moves.
  if (BarsIdleCounter > 274) return;
  if (BarsIdleCounter >= 200) {
    status_.SlideUp(2);
    MoveTop(main_.FrameBottom, main_.FrameBottom->y() + 2);
  }
  BarsIdleCounter = static_cast<int16_t>(BarsIdleCounter + 2);
}

bool WindowLayout::ArrangeLowerPanels(const LowerPanelPlacement& p) {
  if (p.lockUpdates) main_.setUpdatesEnabled(false);
  performance_.PlaceCdgAcross(p.imageCdgLeft, p.imageCdgWidth);
  stand_.PlaceAcross(p.leggioLeft, p.leggioWidth);
  webVideo_.PlaceAcross(p.webLeft, p.webWidth);
  if (p.lockUpdates) main_.setUpdatesEnabled(true);
  // The keys come back to the window after the area moved.
  lyric_.FocusSinkIfShown();
  return true;
}

}  // namespace tb
