// Saving the loaded song's settings and its favourite mark in its database row from the keys.
#include <QLabel>
#include <QPalette>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "core/cp1252.h"
#include "songdb/database_controls.h"
#include "songdb/song_favourites.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "songs/song_grid.h"
#include "songdb/song_settings_store.h"
#include "songs/songs_events.h"

namespace tb {

// A nonzero Id means the loaded song has a database row, so its settings are saved at once and
// nothing is asked. With Id 0 only answer 1 to the question goes on, to the import; any other
// answer leaves everything as it was.
void KeyMapRows::SaveSongSettingsKey() {
  if (CurrentSongSlot().Id != 0) {
    SaveSongSettingsToDatabase(0);
    return;
  }
  // A song outside the database has no row to keep its settings: its import makes one.
  const std::string question = DbText("To save the settings it is necessary to import the song into a songlist") +
                               "\r\n" + DbText("Import this song in database?");
  if (DialogBox().QueryEx(&main_, question, InterfaceTexts().GetOr("info_title", "Info"), DialogBox().YesNo(), 0,
                          false) == 1) {
    // Raises the menu item's own signal, so the import runs just as if it had been picked from the
    // menu.
    emit main_.Browse().Item("popImportPerf")->triggered();
  }
}

// The notice appears only after the store accepted the change; on false nothing is shown and the
// caller gets false.
bool KeyMapRows::ToggleFavourite(bool add, const FileEntry& entry) {
  if (!ToggleSongFavourite(add, entry.SongID, entry.ListNumber, entry.IsKaraoke)) return false;
  notify_.ShowNotification(QString::fromStdString(Utf8Left(entry.Title, 48)) +
                   (add ? QStringLiteral(" -> Added to favorite") : QStringLiteral(" removed from favorite")));
  return true;
}

// Copies the loaded song into a FileEntry so that it takes the same path as any other entry. The
// karaoke flag is looked up by the song's id, not taken from the slot.
void KeyMapRows::ToggleLoadedSongFavourite(bool add) {
  const SongEntry& song = CurrentSongSlot();
  FileEntry entry;
  entry.Title = song.Title;
  entry.SongID = song.Id;
  entry.ListNumber = song.ListNumber;
  entry.IsKaraoke = StoredKaraokeFlag(song.Id);
  ToggleFavourite(add, entry);
}

void WindowWiring::ConnectSongSettingsSave() {
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::SettingsSavedNoticeShown, &main_,
                   [&lyrics = main_.LyricArea, &notify = main_.Notify](const std::string& text) {
                     // The colour is set before the notice is shown.
                     lyrics.SetNoticeColour(static_cast<uint32_t>(Settings().ColoreKaraoke[0]));
                     notify.ShowNotification(QString::fromStdString(text));
                   });
}

}  // namespace tb
