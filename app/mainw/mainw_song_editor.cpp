// The song editor panel on the main window: what it asks of the window.
#include <QFrame>
#include <QLabel>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "core/commands.h"
#include "editor/view/edit.h"

namespace tb {

// Each hook looks the window up when it is called, so the editor sees the current title, bottom
// panel height and mixer marks and not those of the moment it was created. The lambdas hold this
// or references to members of main_, so both must outlive the editor.
void WindowWiring::CreateSongEditor() {
  EditHooks hooks;
  hooks.performanceView = [this] { main_.Browse().PopPerformanceView_Click(); };
  hooks.fastForward = [] { RunCommand(CommandName::FastForward); };
  hooks.rewind = [] { RunCommand(CommandName::Rewind); };
  // Assigned as it stands now, so keysBack_ must be set before this method runs.
  hooks.focusMainKeys = keysBack_;
  hooks.songTitle = [&titles = main_.SongTitles] { return titles.Title(); };
  hooks.toggleChannel = [&mixer = main_.Mixer](int channel) { mixer.ChVol_Click(int16_t(channel)); };
  hooks.pauseResume = [] { RunCommand(CommandName::PauseResume); };
  hooks.bottomFrameHeight = [this] { return main_.FrameBottom->height(); };
  hooks.bankNumbersShown = [&mixer = main_.Mixer] { return mixer.SelectedChannelMarks().voiceBankNumbers; };
  hooks.play = [] { RunCommand(CommandName::Play); };
  hooks.showSaveForm = [this] { main_.Browse().SaveFile_Click(); };
  hooks.logoShown = [&lyrics = main_.LyricArea](bool shown) { lyrics.ShowLogo(shown); };
  hooks.openSyncEditor = [this] { main_.Browse().PopSyncrotext_Click(); };
  hooks.stripVoiceMenu = [&mixer = main_.Mixer](int channel) { mixer.OpenShortVoiceMenu(channel); };
  hooks.instrumentChooser = [&lower = main_.LowerArea](int channel, QPoint at, bool above) {
    lower.OpenInstrumentChooser(channel, at, above);
  };
  // Moves the hooks away, so any new hook has to be filled in above this line.
  main_.LowerArea.CreateSongEditor(std::move(hooks));
}

}  // namespace tb
