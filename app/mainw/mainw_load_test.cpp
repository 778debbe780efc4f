#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDate>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/apply_options.h"
#include "controls/ex_progress_bar.h"
#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/mainw/mainw_test_support.h"
#include "core/ui_state.h"
#include "core/shell_state.h"
#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "core/file_dialogs.h"
#include "midi/player_test_fakes.h"
#include "midi/midi_input.h"
#include "midi/output_router.h"
#include "platform/midi/midi_in.h"
#include "platform/midi/midi_out.h"
#include "platform/synth/tse_library.h"
#include "settings/derived_settings.h"
#include "slider/custom_slider.h"
#include "songs/favourite_paths.h"
#include "sound/extra_pack.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

class CancelledFileDialog : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override {
    ++opened;
    return std::nullopt;
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  int opened = 0;
};

class MainWindowLoad : public testing::MainWindowTest {
 protected:
  ~MainWindowLoad() override {
    synth::Tse_Stop_engine(0);
    SetMidiPortBackend(nullptr);
    SetMidiInBackend(nullptr);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : box.calls) texts.push_back(c.text);
    return texts;
  }
  std::string FirstStartFile() const {
    return tb::testing::ReadBytes(program.path() + "/mdat.dat");
  }
};

// Once the engines are wired and the window has loaded, every interface has its
// implementation; the window's own go with it.
TEST_F(MainWindowLoad, LeavesNoInterfaceUnregistered) {
  WireEngines();
  Open(1024, 600);
  EXPECT_THAT(UnregisteredInterfaces(), ::testing::IsEmpty());
  EXPECT_EQ(&LowerPanelsSlot.Get(), &w->Layout);
  EXPECT_EQ(&MusicStandBoxesSlot.Get(), &w->Stand);
  w.reset();
  EXPECT_FALSE(LowerPanelsSlot.Registered());
  EXPECT_FALSE(MusicStandBoxesSlot.Registered());
}

// The engines see the window on the screen (a second track then takes the song's key, the
// panels give the keys back to it), minimised too, and not once it is hidden.
TEST_F(MainWindowLoad, TheEnginesSeeWhetherTheWindowIsShown) {
  Open(1024, 600);
  EXPECT_TRUE(Ui().MainWindowVisible);
  w->showMinimized();
  EXPECT_TRUE(Ui().MainWindowVisible);
  w->hide();
  EXPECT_FALSE(Ui().MainWindowVisible);
  w->showNormal();
  EXPECT_TRUE(Ui().MainWindowVisible);
}

// The load tells its steps on the loading window, ends with the window's title unmarked,
// reads the favourite lists and writes the day of the first start once.
TEST_F(MainWindowLoad, ReportsOnTheLoadingWindowAndMarksTheFirstStart) {
  std::ofstream(FavouritesFilePath(kFavouriteF10Lists), std::ios::binary) << "\r\n/lists/Gig.F10list\r\n";
  FormLoading loading;
  w = std::make_unique<Mainw>();
  w->Form_Load(&loading);
  EXPECT_EQ(loading.sLoading->Pos(), 88);
  EXPECT_EQ(loading.info->text(), "Finalizing environment");
  EXPECT_EQ(w->windowTitle(), "Tamboro Pro 16.0");
  EXPECT_TRUE(Shell().MainWindowCreated);
  EXPECT_TRUE(Ui().MainWindowLoaded);
  EXPECT_EQ(Favourites(kFavouriteF10Lists).Paths[1], "/lists/Gig.F10list");
  EXPECT_EQ(Favourites(kFavouriteFolders).FreeSlot(), 1);  // no file, no favourites
  EXPECT_FALSE(w->isVisible());  // the start-up shows it
  const std::string today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
  EXPECT_EQ(FirstStartFile(), today + "\r\n");

  // A later start leaves the day as it was.
  std::ofstream(program.path() + "/mdat.dat", std::ios::binary) << "2020-01-02\r\n";
  w = std::make_unique<Mainw>();
  w->Form_Load();
  EXPECT_EQ(FirstStartFile(), "2020-01-02\r\n");
  EXPECT_TRUE(box.calls.empty()) << box.calls[0].text;
}

// The window set-up: the status bar slides up by 23 pixels and the panels under it follow;
// the settings dress the progress bar, the clock and the monitor-mode menu.
TEST_F(MainWindowLoad, DressesTheWindowFromTheSettings) {
  struct Case { uint8_t mode; bool watch; bool ticked; };
  for (const Case c : {Case{4, true, true}, Case{1, false, false}}) {
    Settings().ModalitaKaraoke = c.mode;
    Settings().Watch = c.watch;
    Settings().OutColorShadow = 0x010203;
    Settings().ScLineCol = 0x405060;
    Settings().ColoreKaraoke[0] = 0x1E1EF9;
    std::vector<bool> ticks;
    QObject context;
    QObject::connect(&OptionEvents(), &OptionsEvents::KaraokeModeMenuChecked, &context,
                     [&](bool on) { ticks.push_back(on); });
    w = std::make_unique<Mainw>();
    const int mixerTop = w->FrameMixer->y(), notifyTop = w->Notices.ImageNotify->y();
    w->Form_Load();
    EXPECT_EQ(w->StatusBar.FrameStatus->y(), -23);
    EXPECT_EQ(w->Notices.FrameNotifications->y(), 30);
    EXPECT_EQ(w->Tablet.FrameTablet->y(), 30);
    EXPECT_EQ(w->Performance.ImageIndicator->y(), 35);
    EXPECT_EQ(w->FrameMixer->y(), mixerTop - 23);
    EXPECT_EQ(w->Notices.ImageNotify->y(), notifyTop - 23);
    EXPECT_EQ(w->TimeLine.ExProgressBar1->BorderColor(), 0x010203u);
    EXPECT_EQ(w->TimeLine.ExProgressBar1->BackColor(), 0x405060u);
    EXPECT_EQ(w->TimeLine.ExProgressBar1->Fillcolor(), 0x1E1EF9u);
    EXPECT_EQ(!w->StatusBar.LabelWatch->isHidden(), c.watch) << int(c.mode);
    EXPECT_EQ(ticks, std::vector<bool>{c.ticked}) << int(c.mode);
  }
}

// Exactly one software synthesis starts once the window shows, the synth engine first;
// without either MIDI leaves through the ports: the stored port, or the first one when it is
// no longer there. The chosen MIDI input opens.
TEST_F(MainWindowLoad, StartsOneSynthesisAndOpensTheMidiDevices) {
  struct Case { bool soundFonts, vsti; bool synthRuns, vstiTold; };
  for (const Case c : {Case{true, true, true, false}, Case{false, true, false, true}, Case{false, false, false, false}}) {
    auto* ports = new NullMidiBackend(2);
    SetMidiPortBackend(std::unique_ptr<MidiPortBackend>(ports));
    auto* inputs = new NullMidiInBackend(2);
    SetMidiInBackend(std::unique_ptr<MidiInBackend>(inputs));
    synth::Tse_Stop_engine(0);
    box.calls.clear();
    Settings().SoundFonts = c.soundFonts;
    Settings().vstiout = c.vsti;
    Settings().MidiDevice0ForFirstDefaultWindow = 5;
    DeriveRoutingSettings();
    Settings().MidiIn = 2;
    Shell().MainWindowShownFlag = false;
    w = std::make_unique<Mainw>();
    w->Form_Load();
    // The synthesis waits for the window to be on the screen, and is there before the first
    // activation is over.
    EXPECT_FALSE(synth::FluidSynthLibrary().Running());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Shell().MainWindowShownFlag; }));
    EXPECT_EQ(synth::FluidSynthLibrary().Running(), c.synthRuns) << c.soundFonts << c.vsti;
    const auto texts = Texts();
    const bool told = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
      return t == "VST plug-ins cannot be loaded on Linux";
    });
    EXPECT_EQ(told, c.vstiTold) << c.soundFonts << c.vsti;
    EXPECT_EQ(Settings().MidiDevice0ForFirstDefaultWindow, 0);
    if (!c.soundFonts) {
      EXPECT_EQ(GetMidiOutState(0), "OPEN") << c.vsti;
    }
    EXPECT_EQ(inputs->OpenIndex(), 1);
    EXPECT_TRUE(Ui().MainWindowLoaded);
  }
}

// The extra sound pack is installed for the user while its bank lies in the USER folder.
TEST_F(MainWindowLoad, TheExtraPackCountsAsInstalledWhileItsBankIsThere) {
  Settings().SoundFonts = false;
  Settings().vstiout = false;
  for (bool there : {true, false}) {
    if (there) tb::testing::WriteBytes(ExtraPackPath(), "a pack");
    else fs::remove(ExtraPackPath());
    AudioRun().ExtraPackInstalled = !there;
    Shell().MainWindowShownFlag = false;
    w = std::make_unique<Mainw>();
    w->Form_Load();
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([] { return Shell().MainWindowShownFlag; }));
    EXPECT_EQ(AudioRun().ExtraPackInstalled, there);
  }
}

// A missing working database is said twice, by the path and by the load, and the user may
// pick another; cancelling that leaves the load going on.
TEST_F(MainWindowLoad, AMissingDatabaseIsSaidAndAnotherOffered) {
  fs::remove(GetDatabasePath(true));
  CancelledFileDialog files;
  const auto filesRegistration = FileDialogSlot.Register(&files);
  w = std::make_unique<Mainw>();
  w->Form_Load();
  const auto texts = Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Database not found please reinstall tamboro.");
  EXPECT_EQ(texts[1], "Error! Main database not found");
  EXPECT_EQ(box.calls[1].title, "Warning!");
  EXPECT_EQ(files.opened, 1);
  EXPECT_TRUE(Ui().MainWindowLoaded);
}

// Safe mode comes only from a plain "p": it asks its questions and the lyric view is not
// dressed.
TEST_F(MainWindowLoad, SafeModeLeavesTheLyricViewAlone) {
  struct Case { const char* line; bool safe; };
  for (const Case c : {Case{"p", true}, Case{"P", false}, Case{" p", false}}) {
    Shell().reset();
    Shell().CommandLine = c.line;
    box.calls.clear();
    int styled = 0;
    QObject context;
    QObject::connect(&OptionEvents(), &OptionsEvents::MainLyricViewStyleRequested, &context, [&] { ++styled; });
    w = std::make_unique<Mainw>();
    w->Form_Load();
    EXPECT_EQ(Shell().SafeMode, c.safe) << c.line;
    EXPECT_EQ(box.calls.size(), c.safe ? 3u : 0u) << c.line;
    EXPECT_EQ(styled, c.safe ? 0 : 1) << c.line;
  }
}

}  // namespace
}  // namespace tb
