// The database window's list frames: the move and copy into another set list, the playlist
// taken into one, and the replace inside the chosen records' file paths.
#include "songdb/view/database_list_frames.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_controls.h"
#include "songdb/path_repair.h"
#include "songdb/set_list_moves.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_window.h"
#include "songdb/view/database_window_part.h"
#include "songs/song_grid.h"

namespace tb {

using namespace dbview;

DatabaseListFrames::DatabaseListFrames(DataBaseW& window)
    : DatabaseWindowPart(window) {
  // Frame k (0 copy, 1 move): a list chooser, its count, carry out and cancel.
  auto frame = [this](const char* caption, int k, UComboBox*& combo, KawButton*& ok, KawButton*& cancel) {
    QFrame* f = OverGridBox(&window_, 300, 96);
    Label(f, Q(DbText(caption)), 8, 6, 200);
    combo = new UComboBox(f);
    combo->setGeometry(8, 28, 284, 22);
    LabelListTotSongs[size_t(k)] = Label(f, "", 8, 56, 140);
    ok = Button(f, "OK", 156, 62, 64);
    cancel = Button(f, "ESC", 228, 62, 64);
    connect(combo, &UComboBox::Click, this, [this, combo, k] {
      const int index = combo->ListIndex();
      if (index >= 0 && index < 40)
        LabelListTotSongs[size_t(k)]->setText(QString::number(SongListCounts()[size_t(index + 1)]) + " songs");
    });
    connect(cancel, &KawButton::Click, this, [this, f] { CloseListFrame(f); });
    return f;
  };
  FrameCopyList = frame("Copy IN", 0, ListCombo3, Command4, Command3);
  FrameLISTA = frame("Move IN", 1, ListCombo2, CMDSpostaOK, CMDspostaEsc);
  connect(CMDSpostaOK, &KawButton::Click, this, &DatabaseListFrames::CMDSpostaOK_Click);
  connect(Command4, &KawButton::Click, this, &DatabaseListFrames::Command4_Click);
  disconnect(Command3, &KawButton::Click, this, nullptr);
  connect(Command3, &KawButton::Click, this, &DatabaseListFrames::Command3_Click);

  FrameReplacePerc = OverGridBox(&window_, 420, 118);
  Label(FrameReplacePerc, Q(DbText("Replace part of the path / file name")), 8, 6, 400);
  auto field = [this](const char* caption, int y, int w) {
    Label(FrameReplacePerc, Q(DbText(caption)), 8, y + 2, 90);
    auto* edit = new QLineEdit(FrameReplacePerc);
    edit->setGeometry(100, y, w, 22);
    return edit;
  };
  TextOld = field("Change From:", 28, 312);
  TextNewP = field("A..New route", 56, 280);
  ButtonBrowse = Button(FrameReplacePerc, "...", 384, 56, 28);
  CommandReplaceOK = Button(FrameReplacePerc, "OK", 276, 86, 64);
  CommandReplaceESC = Button(FrameReplacePerc, "ESC", 348, 86, 64);
  connect(ButtonBrowse, &KawButton::Click, this, &DatabaseListFrames::ButtonBrowse_Click);
  connect(CommandReplaceOK, &KawButton::Click, this, &DatabaseListFrames::CommandReplaceOK_Click);
  connect(CommandReplaceESC, &KawButton::Click, this, &DatabaseListFrames::CommandReplaceESC_Click);
}

void DatabaseListFrames::FillListChoosers(const std::vector<std::string>& entries) {
  for (UComboBox* box : {ListCombo2, ListCombo3}) FillCombo(box, entries);
}

void DatabaseListFrames::CloseOpenFrames() {
  if (FrameCopyList->isVisible()) Command3_Click();
  for (QFrame* f : {FrameLISTA, FrameReplacePerc}) {
    if (f->isVisible()) CloseListFrame(f);
  }
}

void DatabaseListFrames::ShowOverGrid(QFrame* frame) {
  ShowInMiddle(frame, window_, window_.GridLeft() / 2);
  window_.HoldGrid(true);
}

void DatabaseListFrames::OpenListFrame(QFrame* frame, UComboBox* combo) {
  if (window_.Grid().Model().Rows() <= 1) return;
  CountSonglistItem();
  combo->setListIndex(0);
  ShowOverGrid(frame);
}

void DatabaseListFrames::Framespostainlista() { OpenListFrame(FrameLISTA, ListCombo2); }
void DatabaseListFrames::F_Copiainlista() { OpenListFrame(FrameCopyList, ListCombo3); }

void DatabaseListFrames::CloseListFrame(QFrame* frame) {
  frame->hide();
  window_.HoldGrid(false);
}

void DatabaseListFrames::CMDSpostaOK_Click() {
  if (MoveToSongList(window_.Grid(), ListCombo2->ListIndex() + 1, &window_)) CloseListFrame(FrameLISTA);
}

void DatabaseListFrames::Command4_Click() {
  const int n = ListCombo3->ListIndex() + 1;
  if (RefuseBookingList(n, &window_) || n < 1) return;
  CloseListFrame(FrameCopyList);
  if (PlaylistImportPending) {
    PlaylistImportPending = false;
    ImportPlaylistIntoList(window_.Grid(), playlist_, n, SongLists().SongListNames[size_t(n)], &window_);
  } else {
    window_.Records().DUPLICA(n);
  }
}

void DatabaseListFrames::Command3_Click() {
  PlaylistImportPending = false;
  CloseListFrame(FrameCopyList);
}

void DatabaseListFrames::ImportVpl() {
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowOpenDialog(&window_, "", "Karaoke player playlist (*.vpl)|*.vpl");
  if (!path || path->empty()) return;
  std::optional<std::vector<VplEntry>> entries = ReadVplPlaylist(*path);
  if (!entries) {
    DialogBox().QueryEx(&window_, DbText("Invalid .vpl or empty list"), DbText("Error!"), DialogBox().OKOnly(), 0,
                        false);
    return;
  }
  playlist_ = std::move(*entries);
  DialogBox().QueryEx(&window_,
                      DbText("Total number of files in the .vpl list") + " (karaoke player): " +
                          std::to_string(playlist_.size()),
                      DbText("Info"), DialogBox().OKOnly(), 0, false);
  PlaylistImportPending = true;
  ListCombo3->setListIndex(std::max(0, RememberedImportChoices().ImportTargetList - 1));
  ShowOverGrid(FrameCopyList);
}

void DatabaseListFrames::CmdReplacePerc_Click() {
  dbw::DatabaseGridModel& m = window_.Grid().Model();
  if (m.Row() < 1) return;
  m.Redraw(false);
  const bool several = !dbw::SelectionEmpty(window_.State().SelectionList);
  const QString file = Q(m.TextMatrix(m.Row(), dbw::kColFile));
  TextOld->setText(several ? QStringLiteral("/") : file);
  TextNewP->setText(several ? QStringLiteral("/") : file);
  ButtonBrowse->setVisible(!several);
  FrameReplacePerc->move(window_.width() / 2 - FrameReplacePerc->width() / 2, FrameReplacePerc->y());
  FrameReplacePerc->show();
  FrameReplacePerc->raise();
}

void DatabaseListFrames::ButtonBrowse_Click() {
  const dbw::DatabaseGridModel& m = window_.Grid().Model();
  const std::string file = m.TextMatrix(m.Row(), dbw::kColFile);
  const std::optional<std::string> chosen =
      FileDialogSlot.Get().ShowOpenDialog(&window_, file, dbw::ChooserFilterFor(file));
  if (chosen && !chosen->empty()) TextNewP->setText(Q(*chosen));
}

void DatabaseListFrames::CommandReplaceOK_Click() {
  dbw::REPPERC_fromDB(window_.Grid(), TextNewP->text().toStdString(), TextOld->text().toStdString());
  CloseListFrame(FrameReplacePerc);
}

void DatabaseListFrames::CommandReplaceESC_Click() { CloseListFrame(FrameReplacePerc); }

}  // namespace tb
