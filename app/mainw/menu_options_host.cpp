/*
 * Lets the options act on the main window without knowing its parts. Most methods pass the request
 * to a panel held by the host or to a program-wide function; the others reset shared song state or
 * convert the karaoke font between its two forms.
 */
#include "app/mainw/menu_options_host.h"

#include <QApplication>
#include <QLabel>

#include "app/apply_options.h"
#include "app/form_loading.h"
#include "app/mainw/mainw.h"
#include "karaoke/karaoke_surface.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/generic_loader.h"
#include "songs/playback_state.h"
#include "songs/song_grid.h"

namespace tb {

QWidget* MainwOptionsHost::MainWindow() { return &main_; }

void MainwOptionsHost::ShowNotice(const std::string& text) { notify_.ShowNotification(QString::fromStdString(text)); }

// The tb:: is needed: without it the name would find this method again and call itself without
// end.
bool MainwOptionsHost::IsAudioPlaying() { return tb::IsAudioPlaying(); }

void MainwOptionsHost::CloseCurrentSong() { tb::CloseCurrentSong(); }

void MainwOptionsHost::HidePadWindow() { pad_.HidePadWindow(); }

void MainwOptionsHost::UnloadSideWindows() { tb::UnloadSideWindows(); }

// While the options show, the main window takes no keys and no clicks.
void MainwOptionsHost::SetKeyCommandsSuspended(bool suspended) { main_.setEnabled(!suspended); }

void MainwOptionsHost::ResetTitleLabels() {
  titles_.ShowNoSong();
  // The song lined up as next is dropped along with the titles.
  NextSongSlot() = SongEntry{};
}

// The main window has no channel gain slider of its own: the audio settings window holds it.
void MainwOptionsHost::SetChannelGainSliderShown(bool) {}

void MainwOptionsHost::ClearShownSongList() { SongLists().ShownListNumber = 0; }

void MainwOptionsHost::ApplyOptions() { tb::ApplyOptions(); }

void MainwOptionsHost::UnloadLoadingWindow() {
  // No pointer to the loading window is kept, so it is searched for by type; finding none is fine.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<FormLoading*>(w)) w->close();
  }
}

void MainwOptionsHost::ShowSupportBox() { shellCmds_.CmdHelp_Click(); }

// Face and size are read from the surface, bold and italic from the settings.
StdFont MainwOptionsHost::KaraokeDisplayFont() {
  const KaraokeSurface& s = MainKaraokeSurface();
  StdFont f;
  f.Name = QString::fromStdString(s.WindowFontFace());
  f.Size = s.WindowFontPoints();
  f.Bold = Settings().Mbld;
  f.Italic = Settings().Mitlc;
  return f;
}

void MainwOptionsHost::SetKaraokeDisplayFont(const StdFont& font) {
  MainKaraokeSurface().SetWindowFont(font.Name.toStdString(), font.Size, font.Bold, font.Italic);
}

}  // namespace tb
