#include "app/mainw/mainw.h"

#include <QEvent>
#include <QMouseEvent>

#include "audio/view/record_contol.h"
#include "app/mainw/mainw_monitor_recording.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/window_look.h"
#include "midi/midi_events.h"
#include "midi/view/channel_detail_interface.h"
#include "songs/view/media_explorer_ctl.h"
#include "songs/view/search_ctl.h"

namespace tb {

using namespace look;

Mainw::Mainw(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Tamboro Pro 16.0"));
  setAcceptDrops(true);
  Fill(this, kWindowBack);
  // The lyric area paints every pixel it is asked for: a fill under it would be painted over.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Created from the back to the front: the song list lies under the bottom panel, the
  // notices over everything.
  Wiring.CreateWindowPanels();
  Layout.CreateVideoPicture();
  Wiring.CreateSongList();
  Wiring.CreateBottomPanel();
  Wiring.CreateTransportRow();
  Wiring.CreateTimeLine();
  Wiring.CreateCrossfadeTimers();
  SongList.CreateListControls(FrameBottom);
  Wiring.CreateStatusBar();
  DisplayTick.Create();
  Mixer.Create(this, FrameMixer, LyricArea.Frame2ndTrack, FrameBottom, LocatorRows.ButtonNormalColour,
               [this](const QStringList& items, const std::vector<bool>& enabled) { return PopUpChoice(items, enabled); });
  Wiring.CreateTempoKeyButtons();
  Tablet.Create(SongList.FrameList);
  Wiring.ConnectTabletPanel();
  Pad.Create(this, SongList.FrameList, SongList.MSfilesgrid, [this]() -> QWidget* { return SongList.SearchCtl; }, Tablet.FrameTablet,
             {[this](int letter) {
                int16_t key = int16_t(letter);
                SongList.MSfilesGrid_KeyPress(key);
              },
              [this] { Road.loadFromList(); }, [this](const QKeyEvent& e) { Keys.HandleKeyEvent(e); }, [this] { LyricArea.KeysBack(); }});
  SideWindows.Create(this, SongList.MSfilesgrid, SongList.FrameList, FrameBottom, SongList.LabelSongListName,
                     {[this](uint8_t list) { SongList.OpenSongList(list); }, [this] {
                        if (BrowseW* browse = BrowseMade()) browse->CompletaSongListName();
                      },
                      [this] {
                        QuickCommands.RefreshQuickIcons();
                        Layout.Dim_FINESTRE();
                      },
                      [this] { return Video.m_VLCPlayer; }});
  ChordArea.Create(this);
  connect(&midi::Events(), &midi::MidiEvents::MoveChordBarRequested, this, [this] { Layout.Move_barraAccordi(); });
  MelodyArea.Create(this, StatusBar.FrameStatus, FrameBottom, SongList.FrameList, [this] { return Audience.KarMonitorWindow.get(); },
                    [this] { Layout.Move_barraAccordi(); }, &DisplayTick.AudioPosition);
  StandScroll.Create(Stand);
  Wiring.CreateSongEditor();
  Wiring.CreateNotices();
  Wiring.CreateMenuBar();
  resize(1024, 600);

  KeyTick.Create();
  Notify.Create();
  Wiring.ConnectEvents();
  Remote = std::make_unique<MainwRemote>(*this, SongList, LyricArea, Road, SongTitles, TempoKey, TimeLine, Stand);
  MonitorRecording = std::make_unique<MainwMonitorRecording>(*this);
}

Mainw::~Mainw() {
  // A filter that reads this window's members must not see the events of its children's
  // deletion, which come after this window's own part is gone.
  delete findChild<QObject*>(QStringLiteral("PerformanceViewFilter"), Qt::FindDirectChildrenOnly);
  AudioEvents.Disconnect();
  // The panels call back into their hosts when they hide: they go before the hosts do.
  delete Transport.RecordContol1;
  delete Transport.PreListen;
  delete Mixer.ChannelDetailInterface1;
  Mixer.ChannelDetailInterface1 = nullptr;
  delete SongList.MediaExplorer;
  SongList.MediaExplorer = nullptr;
  delete SongList.SearchCtl;
  SongList.SearchCtl = nullptr;
  // What this window registered goes with it; another window's registration stays.
  if (MusicStandBoxesSlot.Registered() && &MusicStandBoxesSlot.Get() == &Stand) MusicStandBoxesSlot.Set(nullptr);
  if (video::VideoWindowsSlot.Registered() && &video::VideoWindowsSlot.Get() == &Video) video::VideoWindowsSlot.Set(nullptr);
  if (LowerPanelsSlot.Registered() && &LowerPanelsSlot.Get() == &Layout) LowerPanelsSlot.Set(nullptr);
  if (CommandDoor.Registered() && &CommandDoor.Get() == &Commands) CommandDoor.Set(nullptr);
  if (video::WebVideoHostSlot.Registered() && &video::WebVideoHostSlot.Get() == &WebVideo) video::WebVideoHostSlot.Set(nullptr);
  if (Input.WheelHookedHere) UnhookMouseWheel();
}

void Mainw::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  OuterFrame.FitOuterGeometry();
  Layout.Form_Resize();
}

bool Mainw::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
    return QWidget::eventFilter(watched, e);
  }
  if (watched == TabletButton.ImageTablet) TabletButton.CommandTablet_Click();
  else return QWidget::eventFilter(watched, e);
  return true;
}

}  // namespace tb
