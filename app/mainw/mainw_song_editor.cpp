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

void WindowWiring::CreateSongEditor() {
  EditHooks hooks;
  hooks.performanceView = [this] { main_.Browse().PopPerformanceView_Click(); };
  hooks.fastForward = [this] { main_.Transport.vbkFF_Click(); };
  hooks.rewind = [this] { main_.Transport.vbkRw_Click(); };
  hooks.focusMainKeys = [this] { main_.FocusPicture1(); };
  hooks.songTitle = [this] { return main_.SongTitles.LabelTitle->text(); };
  hooks.toggleChannel = [this](int channel) { main_.Mixer.ChVol_Click(int16_t(channel)); };
  hooks.pauseResume = [this] { main_.Transport.pause_resume(); };
  hooks.bottomFrameHeight = [this] { return main_.FrameBottom->height(); };
  hooks.bankNumbersShown = [this] { return main_.Mixer.VoiceBankNumbersShown; };
  hooks.play = [this] { main_.Transport.vbkPLAY_Click(); };
  hooks.showSaveForm = [this] { main_.Browse().SaveFile_Click(); };
  hooks.logoShown = [this](bool shown) { main_.LyricArea.ImageLogo->setVisible(shown); };
  hooks.openSyncEditor = [this] { main_.Browse().PopSyncrotext_Click(); };
  hooks.stripVoiceMenu = [this](int channel) {
    main_.Mixer.SelectedChannel = uint8_t(channel);
    MenuHolder::Popup(main_.Menus().Menu("PopVoiceListShort"), &main_, std::nullopt, std::nullopt);
  };
  main_.LowerArea.CreateSongEditor(std::move(hooks));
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
