#pragma once
// For tests only: the main window loaded offscreen with the default settings, at a size of
// the test's choosing, framed (its border counts in its outer width) or without a border, its
// sound on the null output, with fakes of the engines' interfaces that the program does not
// implement yet.
#include <QStyle>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/engine_wiring.h"
#include "app/mainw/mainw.h"
#include "audio/audio_song_state.h"
#include "core/file_dialogs.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_test_support.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "platform/audioctl/audio_test_support.h"
#include "platform/os/special_folders.h"
#include "settings/default_settings.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "settings/test_support.h"
#include "songdb/working_database_stub.h"
#include "songs/played_songs_history.h"

namespace tb::testing {

// The PDF renderer built beside the test, run from the test's own program folder.
inline void PlacePdfRenderer() {
  const std::string folder = os::ProgramFolder();
  os::SetProgramFolder("");
  const std::string built = os::ProgramFolder() + "/TBPDF";
  os::SetProgramFolder(folder);
  std::error_code ec;
  std::filesystem::create_symlink(built, folder + "/TBPDF", ec);
}

// Gives the file the test chose, or nothing for a cancel, and keeps the filter it was shown.
class ChosenFileDialog : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string& f) override {
    filter = f;
    return chosen;
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string& f) override {
    filter = f;
    return chosen;
  }
  std::optional<std::string> chosen;
  std::string filter;
};

class MainWindowTest : public SettingsTest {
 protected:
  MainWindowTest() {
    SetDefaultOptions(0);
    WireEngines();  // as the program does before the load
    Viz3od().ForceNullOutput(true);
    PlaceWorkingDatabaseStub();
    audioctl::testing::PlaceSoundBanks();
  }
  ~MainWindowTest() override { w.reset(); }

  // Loads the window and shows it at the size; later sizes go through Resize.
  Mainw& Open(int width, int height, bool framed = true) {
    w = std::make_unique<Mainw>();
    if (!framed) w->setWindowFlag(Qt::FramelessWindowHint);
    w->Form_Load();
    w->resize(width, height);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The first activation started the notice timer for its first tick a second later: the
    // tests begin once that tick is over.
    if (w->Notify.TimerNotify.isActive()) w->Notify.TimerNotify_Timer();
    return *w;
  }
  void Resize(int width, int height) { w->resize(width, height); }

  // The scroll bar the song list's band makes room for.
  int ScrollBarExtent() const { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

  EngineFakes engineFakes;
  std::unique_ptr<Mainw> w;
};

}  // namespace tb::testing
