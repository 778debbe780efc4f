// The list dispatcher of the main window and the grid it shows: which filler fills the grid
// for a list slot, the cell remembered for each slot, the list labels, and the folder picker
// of the folder lists.
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "controls/folder_picker.h"
#include "platform/forms/forms.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "platform/os/special_folders.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"
#include "songs/booking_list.h"
#include "songs/folder_lists.h"
#include "songs/pushed_lists.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"
#include "songs/view/song_grid_view.h"
#include "songs/view/search_ctl.h"
#include "songs/view/song_list_number_entry.h"
#include "songs/songs_events.h"
#include "songs/web_video_list.h"

namespace tb {

void Mainw::CreateSongListControls() {
  AttachSongGrid(MSfilesgrid);
  LabelSongListName = new QLabel(FrameBottom);
  LabelSongListName->setGeometry(824, 5, 192, 18);
  {
    // The frame is dark: the list name is written in the dim text colour of its neighbours.
    QPalette palette = LabelSongListName->palette();
    palette.setColor(QPalette::WindowText, forms::Bgr(0xA0A0A0));
    LabelSongListName->setPalette(palette);
  }
  LabelSongListName->installEventFilter(this);
  ctrSlistnum1 = new ctrSlistNum([this](uint8_t slot) { OpenSongList(slot); }, FrameBottom);
  ctrSlistnum1->move(820, 28);

  const auto& ev = songs::Events();
  connect(&ev, &songs::SongsEvents::NoticeShown, this, [this](const std::string& text) {
    TimerNotify.stop();  // the notice stays one full period
    ShowNotification(QString::fromStdString(text));
  });
  connect(&ev, &songs::SongsEvents::ListFrameVisibilitySet, this, [this](bool on) { SetListFrameVisible(on); });
  connect(&ev, &songs::SongsEvents::FolderPickRequested, this, [this](uint8_t slot) { OpenBrws(slot); });
}

void Mainw::SetListFrameVisible(bool visible) {
  FrameList->setVisible(visible);
  Ui().FrameListVisible = visible;
  Pad.SyncPadWindow();
}

namespace {

// Whatever way an opening ends, the grid redraws again, the pointers are the default ones and
// the next opening is let through.
class OpeningScope {
 public:
  OpeningScope(Mainw& w) : w_(w) {
    w_.ListOpening = true;
    w_.setCursor(Qt::WaitCursor);
    w_.MSfilesgrid->setCursor(Qt::WaitCursor);
  }
  ~OpeningScope() {
    FilesGrid().SetRedraw(true);
    w_.unsetCursor();
    w_.MSfilesgrid->unsetCursor();
    w_.ListOpening = false;
  }
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;

 private:
  Mainw& w_;
};

}  // namespace

void Mainw::OpenSongList(uint8_t Slist) {
  if (Slist > 45) return;
  SongGridModel& grid = FilesGrid();
  SongListState& lists = SongLists();
  const ProgramSettings& s = Settings();
  const bool redrawBefore = grid.Redraw();
  grid.SetRedraw(false);
  if (Ui().MediaExplorerIsView || (ListOpening && s.MTTASKMidiEngine == 0)) {
    grid.SetRedraw(redrawBefore);
    return;
  }
  OpeningScope scope(*this);
  SavedListRow[lists.CurrentSlot] = grid.Row();
  SavedListCol[lists.CurrentSlot] = grid.Col();

  auto loading = [this] {
    LabelSongListName->setText(QString::fromStdString(Tx("loading_song_list", "Loading Song List ...")));
    LabelSongListName->repaint();
  };
  const bool differs = Slist != lists.CurrentSlot;
  const bool fromMemory = s.PushSlists && !Ui().DjPanelShown;
  if (Slist == 41 || Slist == 42) {
    loading();
    grid.SetVisible(false);
    Aggiornafiles(Slist == 41 ? s.DefaultFolder : s.DefaultFolder2, Slist);
    grid.SetVisible(true);
    SetListFrameVisible(true);
  } else if (Slist == 10) {
    if (differs) {
      loading();
      SetListFrameVisible(false);
      aggiornaF10();
      grid.SetVisible(true);
      lists.MissingFileCheckPending = true;
    }
    SetListFrameVisible(true);
  } else if ((Slist >= 1 && Slist <= 40) || Slist == 43) {
    const bool setList = Slist != 43;
    if (differs || (setList && lists.ListReloadPending)) {
      loading();
      if (!setList) SetListFrameVisible(false);
      if (fromMemory) AggiornaFilesPushed(Slist);
      else AggiornaFilesDaDB(Slist);
      if (setList) lists.ListReloadPending = false;
      grid.SetVisible(true);
      lists.MissingFileCheckPending = true;
    }
    // The list already shown comes back as it was, unless its fill had failed.
    SetListFrameVisible(!lists.ListEmptyFlag);
    if (!setList && !lists.ListEmptyFlag) grid.SetFocus();
  } else if (Slist == 44) {
    if (differs) {
      loading();
      grid.SetVisible(false);
      Aggiornafiles(os::ProgramDataFolder() + "/demosongs", 44);
      grid.SetVisible(true);
    }
    SetListFrameVisible(true);
  } else if (Slist == 45) {
    if (differs) {
      loading();
      grid.SetVisible(false);
      const bool test = Ui().YoutubeTestMode;
      AggiornafilesYtb(YoutubeListAddress(test), Slist, test || lists.CurrentSlot == 0, false);
      grid.SetVisible(true);
      SetListFrameVisible(!lists.ListEmptyFlag);
    }
  }
  if (Slist >= 1) {
    lists.ShownColumns = grid.Cols();
    lists.CurrentSlot = Slist;
    // The song loaders take the options of the list shown.
    Ui().ListStopsAfterSong = lists.SongListStop[Slist];
    Ui().ListMelodyOff = lists.SongListMelodyOff[Slist];
  }

  if ((lists.CurrentSlot == 41 || lists.CurrentSlot == 42) && grid.Cell(0, 0).Text.empty()) {
    SetListFrameVisible(false);
    const int answer = DialogBox().QueryEx(this, Tx("empty_list_add_files_from_a", "Empty list add files from a folder?"),
                                           Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0, false);
    if (answer == 1) OpenBrws(lists.CurrentSlot);
  }

  int32_t& row = SavedListRow[Slist];
  int32_t& col = SavedListCol[Slist];
  if (row >= grid.Rows()) row = grid.Rows() - 1;
  if (col >= grid.Cols()) col = grid.Cols() - 1;
  grid.SetCurrentCell(row, col);
  grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
  MarkPlayedSongsInGrid();
  if (s.SongListInKarmon && KarMonitorWindow && KarMonitorWindow->isVisible()) KarMonitorWindow->CopyFileGridToKarMonitor();
  const FileEntry& chosen = CurrentGridEntry();
  LbList->setText(QString::fromStdString(chosen.Title + " - " + chosen.SecondText));
  grid.SetRedraw(true);

  if (col > 2) grid.SetLeftCol(s.MainCols == 2 ? col : s.MainCols == 3 ? col - 1 : col - 2);
  if (row - 1 > 0) grid.SetTopRow(row - 1);
  else row = 0;

  if (FrameList->isVisibleTo(this)) grid.SetFocus();
  LabelSongListName->setText(
      QString::fromStdString(lists.SongListNames[Slist] + " - " + std::to_string(int(Slist))));
  SearchCtl->setSongList(Slist);
}

void Mainw::OpenBrws(uint8_t Slist) {
  SetListFrameVisible(false);
  const std::string path = BrowseForFolder(0, this);
  if (path.size() <= 1) return;
  Aggiornafiles(path, Slist);
  if (Slist == 41) Settings().DefaultFolder = path;
  if (Slist == 42) Settings().DefaultFolder2 = path;
  if (Slist == 41 || Slist == 42) SaveOptions();
  if (isVisible()) OpenSongList(Slist);
}

void Mainw::MarkMissingFilesInView() {
  SongGridModel& grid = FilesGrid();
  const ProgramSettings& s = Settings();
  const int32_t lastCol = std::min(grid.LeftCol() + int32_t(s.MainCols) - 1, grid.Cols() - 1);
  const int32_t lastRow = std::min(grid.TopRow() + (s.PosSlist == 1 ? s.RowsSlist - 1 : 50), grid.Rows() - 1);
  grid.SetRedraw(false);
  for (int32_t c = grid.LeftCol(); c <= lastCol; ++c) {
    for (int32_t r = grid.TopRow(); r <= lastRow; ++r) {
      const FileEntry& e = SongLists().GridEntries.At(r, c);
      if (!e.IsPresent() || IsYtbType(e.FileType) || FileExists(e.FilePath)) continue;
      const std::string zip = e.FilePath.substr(0, e.FilePath.size() - 3) + "zip";
      if (!IsCdgType(e.FileType) || !FileExists(zip)) grid.SetCellBackColor(r, c, s.orphcol);
    }
  }
  grid.SetRedraw(true);
}

void Mainw::PreloadSongLists() {
  class Link : public SongListPreloader {
   public:
    explicit Link(Mainw& w) : w_(w) {}
    void SetMainWindowEnabled(bool enabled) override { w_.setEnabled(enabled); }
    void ShowNotificationLabel() override { w_.LabelSave->show(); }
    void ShowPreloadProgress(const std::string& text, int) override {
      w_.LabelSave->setText(QString::fromStdString(text));
      w_.LabelSave->show();
      w_.LabelSave->repaint();
    }
    void EnableNotifyTimer() override { w_.EnableTimerNotify(); }

   private:
    Mainw& w_;
  } link(*this);
  PreloadAllSongLists(link);
}

}  // namespace tb
