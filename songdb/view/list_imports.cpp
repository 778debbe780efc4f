#include "songdb/view/list_imports.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "songdb/database_controls.h"
#include "songdb/view/data_base_f.h"

namespace tb {

namespace {

// The import window, modal, for a ready list; prepare sets it up for the road it is opened by.
void ImportListModally(QWidget* owner, const std::string& fileList, const std::function<void(DataBaseF&)>& prepare) {
  if (fileList.size() <= 3) {
    DialogBox().QueryEx(owner, DbText("Select at least one song."), DbText("Info"), DialogBox().OKOnly(), 1, false);
    return;
  }
  DataBaseF window(owner);
  prepare(window);
  window.ADD->hide();
  window.openCommonDialog(fileList);
  window.setWindowModality(Qt::ApplicationModal);
  window.show();
  while (window.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void ImportFilesIntoDatabase(QWidget* owner, const std::string& fileList, bool skipSettings, bool mainVisible,
                             bool multitrack) {
  ImportListModally(owner, fileList, [&](DataBaseF& window) {
    window.SkipSongSettingsOnImport = skipSettings;
    window.MainWindowVisible = mainVisible;
    window.SetMultitrackImport(multitrack);
  });
}

void ImportWebVideoIntoDatabase(QWidget* owner, const std::string& link, const std::string& title,
                                const std::string& artist, const std::string& author, const std::string& key) {
  ImportListModally(owner, link, [&](DataBaseF& window) { window.SetGivenTags(title, artist, author, key); });
}

void ImportMultitrack(QWidget* owner, bool mainVisible) {
  DialogBox().QueryEx(owner,
                      DbText("Choose the main file for the multitrack audio song.") + "\r\n" +
                          DbText("The main file will be used for reading or storing lyrics and chords. ") +
                          DbText("All the other mp3 or wav files contained in the same folder will be used as multi audio tracks."),
                      DbText("Import song 'AUDIO MULTITRACK'"), DialogBox().OKOnly(), 1, false);
  const std::optional<std::string> main =
      FileDialogSlot.Get().ShowOpenDialog(owner, "", "Audio MultitrackMain (*.mp3;*.wav)|*.mp3;*.wav");
  if (!main || main->empty()) return;
  ImportFilesIntoDatabase(owner, *main, false, mainVisible, true);
}

void ImportF10IntoDatabase(QWidget* owner, const std::vector<std::pair<std::string, std::string>>& entries) {
  for (const auto& [path, type] : entries) {
    if (type == "TMT") {
      DialogBox().QueryEx(nullptr, "Cannot import if TMT(multitrack) files are in F10", DbText("Info"),
                          DialogBox().OKOnly(), 1, false);
      return;
    }
  }
  if (DialogBox().QueryEx(owner, DbText("Import into Database") + " - Song totali :" + std::to_string(entries.size()),
                          DbText("Info"), DialogBox().YesNo(), 1, false) != 1) {
    return;
  }
  std::string list = "MULTI";
  for (const auto& entry : entries) list += std::string(1, '\0') + entry.first;
  ImportFilesIntoDatabase(owner, list, false, true);
}

DataBaseF* NormalImport(QWidget* owner, bool mainVisible) {
  auto* window = new DataBaseF(owner);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->MainWindowVisible = mainVisible;
  window->show();
  return window;
}

}  // namespace tb
