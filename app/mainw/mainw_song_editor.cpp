// The song editor panel on the main window: what it asks of the window.
#include <QFrame>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "editor/view/edit.h"

namespace tb {

void Mainw::CreateSongEditor() {
  EditHooks hooks;
  hooks.performanceView = [this] { Browse().PopPerformanceView_Click(); };
  hooks.fastForward = [this] { Transport.vbkFF_Click(); };
  hooks.rewind = [this] { Transport.vbkRw_Click(); };
  hooks.focusMainKeys = [this] { FocusPicture1(); };
  hooks.songTitle = [this] { return SongTitles.LabelTitle->text(); };
  hooks.toggleChannel = [this](int channel) { Mixer.ChVol_Click(int16_t(channel)); };
  hooks.pauseResume = [this] { Transport.pause_resume(); };
  hooks.bottomFrameHeight = [this] { return FrameBottom->height(); };
  hooks.bankNumbersShown = [this] { return Mixer.VoiceBankNumbersShown; };
  hooks.play = [this] { Transport.vbkPLAY_Click(); };
  hooks.showSaveForm = [this] { Browse().SaveFile_Click(); };
  hooks.logoShown = [this](bool shown) { LyricArea.ImageLogo->setVisible(shown); };
  hooks.openSyncEditor = [this] { Browse().PopSyncrotext_Click(); };
  hooks.stripVoiceMenu = [this](int channel) {
    Mixer.SelectedChannel = uint8_t(channel);
    MenuHolder::Popup(Menus().Menu("PopVoiceListShort"), this, std::nullopt, std::nullopt);
  };
  LowerArea.CreateSongEditor(std::move(hooks));
}

}  // namespace tb
