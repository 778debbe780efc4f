// The song editor panel on the main window: what it asks of the window, and its place along
// the bottom.
#include <QFrame>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "controls/midi_sheet_ctl.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "editor/view/edit.h"
#include "karaoke/scrolling_karaoke.h"

namespace tb {

void Mainw::CreateSongEditor() {
  EditHooks hooks;
  hooks.performanceView = [this] { Browse().PopPerformanceView_Click(); };
  hooks.fastForward = [this] { Transport.vbkFF_Click(); };
  hooks.rewind = [this] { Transport.vbkRw_Click(); };
  hooks.focusMainKeys = [this] { Keys.FocusPicture1(); };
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

void Mainw::PlaceEditControl() {
  // The editor has its own staff: the melody area gives way while it shows.
  MelodyArea.MidiSheetCtl1->hide();
  MelodyArea.ShowMelodyBar(false);
  // The panel's bottom line meets the transport bar, which stays over the rest of it.
  Edit* p = LowerArea.EditControl;
  const int top = FrameBottom->y() - p->LineBottom->y();
  p->setGeometry(0, top, width(), p->height());
  p->show();
  p->raise();
  FrameBottom->raise();
  if (top > StatusBar.FrameStatus->height()) {
    Performance.ImageCDG->resize(Performance.ImageCDG->width(), top);
    DxView1().Resize(width(), static_cast<int>(height() - p->height() / 1.35));
  }
}

void Mainw::HideEditControl() {
  if (LowerArea.EditControl->isHidden()) return;
  LowerArea.EditControl->hide();
  MelodyArea.Set_MelBarMode();
}

}  // namespace tb
