// The database window's sync download: the backup question, the ID-SYNCRO asked for, and the
// download run over the window's grid and wait frame.
#include "songdb/view/database_online_sync.h"

#include <QCoreApplication>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/text_helpers.h"
#include "songdb/database_files.h"
#include "songdb/sync/sync_download.h"
#include "songdb/sync/sync_file_list.h"
#include "songdb/sync/sync_service.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_window.h"
#include "songs/song_labels.h"

namespace tb {

void DatabaseOnlineSync::CmdDownload_Click() {
  DialogBoxService& box = DialogBox();
  if (box.QueryEx(&window_, "It is recommended to back up the current database\r\nDo you want to save the current database now?",
                  "Info", box.YesNo(), 0, false) == 1) {
    dbw::salvaDB();
  }
  int chosen = 0;
  const std::string entry = box.InputQueryEx(nullptr, "Synchronize the database with synchronization ID",
                                             "Download web database", CurrentSyncroId(), box.OKCancel(), 0, true,
                                             &chosen);
  if (chosen != 1 || entry.empty()) return;
  if (!SyncroIdValid(entry)) {
    box.Query("ID_SYNCRO " + entry + " is not valid!", box.OKOnly(), "Info", 0);
    return;
  }
  CmdDownload->hide();
  SyncroDatabase_Download(AsciiUpper(entry));
  CmdDownload->show();
}

void DatabaseOnlineSync::SyncroDatabase_Download(const std::string& id) {
  SyncDownloadWindow view;
  view.grid = &window_.Grid();
  view.info = [this](const std::string& step) { window_.InfoAndWait().ShowWait(step); };
  view.wait = [this](const std::string& caption) { window_.InfoAndWait().ShowWaitProgress(caption); };
  view.hideWait = [this] { window_.InfoAndWait().HideWait(); };
  view.pump = [] { QCoreApplication::processEvents(); };
  view.resetSongDisplay = [] { ResetSongDisplay(); };
  view.writeRequestList = [this] { BuildSyncFileList(window_.Grid(), SyncListMode::Download, 0); };
  tb::SyncroDatabase_Download(id, view);
}

}  // namespace tb
