#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/engine_wiring.h"
#include "app/form_loading.h"
#include "app/mainw/mainw.h"
#include "app/safe_mode.h"
#include "core/shell_state.h"
#include "app/single_instance.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "cmake/reference_image.h"
#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "platform/os/temporary_files.h"
#include "settings/options_file.h"
#include "settings/user_folders.h"
#include "settings/program_settings.h"
#include "slider/custom_slider.h"
#include "songdb/database_path.h"
#include "songdb/song_search_index.h"
#include "songdb/song_tables.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/loaded_libraries.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"
#include "texts/language_loading.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

// An empty home and runtime folder, and a program folder of its own (dbg.opt and the
// databases live there) that still sees the real res/.
class Startup : public ::testing::Test {
 protected:
  Startup() {
    fs::create_directories(program);
    fs::create_directory_symlink(fs::path(os::ProgramFolder()) / "res", program / "res");
    os::SetProgramFolder(program.string());
    WireEngines();  // as the program does before its start-up; the fakes' own stay
    Viz3od().ForceNullOutput(true);  // no sound device here: the null output stands in
  }
  ~Startup() override { os::RememberTemporaryFolders(""); }
  // A user who ran the program before: lang.def and the options are there.
  void SeedUser(uint8_t windowMode, const char* language = "FR") {
    SetNamedPaths((home / "Documents").string());
    fs::create_directories(root / "USER");
    tb::testing::WriteBytes(root / "USER" / "lang.def", std::string(language) + "\r\n");
    Settings().reset();
    LoadOptions(9999, false);  // the defaults, written
    Settings().WindowMode = windowMode;
    SaveOptions();
    Settings().reset();
    box.calls.clear();
  }

  const tb::testing::TempFolder tmp{"tb_startup"};
  const fs::path home = tmp.path();
  const tb::testing::EnvVar homeVar{"HOME", home.c_str()};
  const tb::testing::EnvVar config{"XDG_CONFIG_HOME", (home / ".config").c_str()};
  const tb::testing::EnvVar runtime{"XDG_RUNTIME_DIR", home.c_str()};
  const fs::path program = home / "program";
  const fs::path root = home / "Documents" / "TamboroPro";
  testing::RecordingDialogBox box;
  // The interfaces of the engines that the program does not implement yet.
  testing::EngineFakes engineFakes;
};

// The captions a label it watches paints, in their order, and the time since the last.
struct PaintedCaptions : QObject {
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      painted.push_back(static_cast<QLabel*>(watched)->text());
      sinceLast.start();
    }
    return false;
  }
  QStringList painted;
  QElapsedTimer sinceLast;
};

// A first start: the whole tree and the disclaimer appear under Documents, the language is
// English and the options are the defaults; the main window is shown.
TEST_F(Startup, FirstStartBuildsTheUserFolderTreeAndShowsTheMainWindow) {
  RunningProgram running;
  FormLoading loading;
  ASSERT_EQ(loading.Form_Load(running), StartupOutcome::Running);
  EXPECT_EQ(Paths().DocumentsPath, (home / "Documents").string());
  for (const char* name : {"EXPORTED SONGS", "EXPORTED AUDIO", "USER", "HISTORY", "DATABASE",
                           "STORE", "TMP", "MEDIA AND TEXT"}) {
    EXPECT_TRUE(fs::is_directory(root / name)) << name;
  }
  EXPECT_TRUE(fs::is_regular_file(root / "HISTORY" / "_README_LEGGIMI.txt"));
  // Nobody to ask on a first start without a window: English, remembered in lang.def.
  EXPECT_EQ(LanguageCode(), "EN");
  EXPECT_TRUE(fs::is_regular_file(root / "USER" / "lang.def"));
  EXPECT_EQ(InterfaceTexts().Get("ok"), "OK");
  EXPECT_TRUE(fs::is_regular_file(root / "USER" / "tbopt.ini"));
  ASSERT_EQ(box.Texts().size(), 1u);
  EXPECT_EQ(box.Texts()[0], "Options not found the default settings will be used.");
  // The installation's databases are made from the schema.
  EXPECT_TRUE(fs::is_regular_file(GetDatabasePath(true)));
  EXPECT_TRUE(fs::is_regular_file(TemplateDatabasePath()));

  EXPECT_EQ(loading.LabelRelease->text(), "Release 16.0.13");
  EXPECT_EQ(loading.LabelTip[0]->text(), "Not everyone knows that:");
  // One of the tips, drawn at random (the eleventh is empty in every language).
  bool aTip = false;
  for (int i = 0; i < kInterfaceTipCount; ++i) {
    aTip = aTip || loading.LabelTip[1]->text().toStdString() == InterfaceTexts().Get(InterfaceTipSlot(i));
  }
  EXPECT_TRUE(aTip) << loading.LabelTip[1]->text().toStdString();
  EXPECT_EQ(loading.sLoading->Pos(), 95);
  EXPECT_EQ(loading.info->text(), "Resizing Background1");
  EXPECT_DOUBLE_EQ(loading.windowOpacity(), 1.0);  // the fade-in ends opaque
  EXPECT_EQ(loading.geometry().center(), loading.screen()->availableGeometry().center());
  ASSERT_NE(running.mainWindow, nullptr);
  EXPECT_TRUE(running.mainWindow->isVisible());
  EXPECT_EQ(running.mainWindow->windowTitle(), "Tamboro Pro 16.0");
  ASSERT_NE(running.receiver, nullptr);
  EXPECT_FALSE(Shell().DirectXUnavailable);
  EXPECT_EQ(loading.LabelVersionType->text(), "OS version");  // no macOS build
  // The searches' index is brought up to date beside the database once the window has painted.
  const fs::path index = SongSearchIndexPath(fs::canonical(GetDatabasePath(true)).string());
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(index) && std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(WaitForSongSearchIndex());
  EXPECT_TRUE(fs::is_regular_file(index));
  StopSongSearchIndex();
}

// The loading window stands under the main window until that has painted, then goes; a main
// window that never paints lets it go all the same.
TEST_F(Startup, TheLoadingWindowStandsUntilTheMainWindowHasPaintedThenGoes) {
  RunningProgram running;
  auto loading = std::make_unique<FormLoading>();
  ASSERT_EQ(loading->Form_Load(running), StartupOutcome::Running);
  struct Paints : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      painted = painted || e->type() == QEvent::Paint;
      return false;
    }
    bool painted = false;
  } mainPaints;
  running.mainWindow->installEventFilter(&mainPaints);
  const QPointer<FormLoading> standing = loading.get();
  bool paintedWhenGone = false;
  QObject::connect(standing.data(), &QObject::destroyed, [&] { paintedWhenGone = mainPaints.painted; });
  UnloadAfterLoad(std::move(loading), running);
  ASSERT_FALSE(standing.isNull());
  EXPECT_TRUE(standing->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return standing.isNull(); }));
  EXPECT_TRUE(paintedWhenGone);
  running.mainWindow->removeEventFilter(&mainPaints);
  StopSongSearchIndex();
}

// A main window that never paints lets it go after a while, and one that ends, at once:
// left to the waits, it would end only with the application, its windows gone before it.
TEST_F(Startup, TheLoadingWindowGoesWhenTheMainWindowNeverPaintsOrEnds) {
  for (const bool ends : {false, true}) {
    SCOPED_TRACE(ends ? "the main window ends" : "the main window never paints");
    RunningProgram running;
    running.mainWindow = std::make_unique<Mainw>();
    auto loading = std::make_unique<FormLoading>();
    loading->show();
    const QPointer<FormLoading> standing = loading.get();
    UnloadAfterLoad(std::move(loading), running);
    EXPECT_FALSE(running.mainWindow->isVisible());
    if (ends) {
      running.mainWindow.reset();
      EXPECT_TRUE(standing.isNull());
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return standing.isNull(); }));
    }
  }
}

// The menu bar's standard icon would load every image plug-in of Qt on the window's thread
// while the main window is made: the loading window has them loaded before it is gone.
TEST_F(Startup, TheLoadingWindowHasTheImagePluginsLoadedOffTheWindowsThread) {
  // In a process of its own: another test may have loaded them already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto made = [] {
    if (!tb::testing::LoadedImagePlugins().empty()) std::exit(2);
    { FormLoading loading; }
    std::fprintf(stderr, "[%s]\n", tb::testing::LoadedImagePlugins().c_str());
    std::exit(0);
  };
  EXPECT_EXIT(made(), ::testing::ExitedWithCode(0), "\\[libqgif.so .*libqjpeg.so .*\\]");
}

// The fade-in keeps its half second of 21 steps, but its thread waits on the step's timer
// instead of spinning a core; each job given it runs once, in a step of its own, on the shown
// window.
TEST_F(Startup, TheFadeInTakesItsStepsWithoutSpinning) {
  const auto threadCpuMs = [] {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
  };
  FormLoading loading;
  const double cpuBefore = threadCpuMs();
  QElapsedTimer wall;
  wall.start();
  // Each job in a step of its own, the window shown.
  std::vector<double> jobsAtMs;
  const auto job = [&] {
    jobsAtMs.push_back(double(wall.elapsed()));
    EXPECT_TRUE(loading.isVisible());
  };
  loading.FadeIn({job, job});
  const double wallMs = double(wall.elapsed());
  const double cpuMs = threadCpuMs() - cpuBefore;
  EXPECT_GE(wallMs, 21 * 24);
  EXPECT_LT(cpuMs, wallMs / 4) << cpuMs << " ms of the thread in " << wallMs << " ms";
  EXPECT_TRUE(loading.isVisible());
  EXPECT_DOUBLE_EQ(loading.windowOpacity(), 1.0);
  EXPECT_EQ(loading.sLoading->Pos(), 1);
  ASSERT_EQ(jobsAtMs.size(), 2u);
  EXPECT_GT(jobsAtMs[1] - jobsAtMs[0], 10) << "both jobs in one step";
}

// While the load keeps the event loop busy a caption is painted as it is set, unless one was
// painted less than a frame before: a burst of captions is painted about once a frame, and the
// last is painted by the first call a frame on, even one that sets no caption. The window
// looks as it always did.
TEST_F(Startup, CaptionsArePaintedAtOnceAtMostOnceAFrameOnTheWindowsBackColour) {
  PaintedCaptions captions;
  FormLoading loading;
  loading.ImageLogo->setPixmap(QPixmap(QString::fromStdString(os::ProgramFolder() + "/res/logSynth.rsc")));
  loading.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&loading));
  loading.info->installEventFilter(&captions);
  loading.ShowProgress(10, "Select Language");
  ASSERT_EQ(captions.painted, QStringList{"Select Language"});

  QElapsedTimer burst;
  burst.start();
  constexpr int kCaptions = 400;
  for (int i = 0; i < kCaptions; ++i)
    loading.ShowProgress(10, i % 2 ? "Reading images and media data" : "Reading Options");
  const qint64 burstMs = burst.elapsed();
  // The first caption, then one painting a frame of 16 ms (and one to spare).
  EXPECT_LE(captions.painted.size(), 2 + burstMs / 16) << burstMs << " ms";

  // A frame on, the last caption is painted by a call that sets none, without the event loop.
  EXPECT_TRUE(testing::WaitUntil([&] {
    loading.ShowProgress(12);
    return captions.painted.back() == "Reading images and media data";
  }));
  const qsizetype paintings = captions.painted.size();
  loading.ShowProgress(12);
  EXPECT_EQ(captions.painted.size(), paintings) << "nothing new to paint";

  std::string why;
  EXPECT_TRUE(testing::MatchesReference(loading.grab().toImage(), "app/testdata/loading_window.png", &why)) << why;
}

// The main window's load lets the event loop run once, which paints the caption left for the
// next frame: that painting counts, and the next caption within a frame waits for a call a
// frame on.
TEST_F(Startup, ACaptionTheEventLoopPaintedCountsAsPainted) {
  PaintedCaptions captions;
  FormLoading loading;
  loading.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&loading));
  loading.info->installEventFilter(&captions);
  loading.ShowProgress(10, "Select Language");
  ASSERT_EQ(captions.painted, QStringList{"Select Language"});
  loading.ShowProgress(88, "Finalizing environment");
  ASSERT_EQ(captions.painted.back(), "Select Language");
  // The load runs on for more than a frame before the event loop paints the caption it left.
  while (captions.sinceLast.elapsed() <= 20) std::this_thread::yield();
  ASSERT_TRUE(QTest::qWaitFor([&] { return captions.painted.back() == "Finalizing environment"; }));
  loading.ShowProgress(90, "Showing windows");
  // Unless this thread was held for a frame meanwhile, as a loaded machine may.
  if (captions.sinceLast.elapsed() < 16 || captions.painted.back() == "Finalizing environment") {
    EXPECT_EQ(captions.painted.back(), "Finalizing environment") << "painted twice within a frame";
  }
  EXPECT_TRUE(testing::WaitUntil([&] {
    loading.ShowProgress(90);
    return captions.painted.back() == "Showing windows";
  }));
}

// Rewrites that a killed run left half done go at the next start, wherever they were
// written; one still being written stays. The folders this run writes in are noted.
TEST_F(Startup, SweepsTheTemporariesOfEndedRunsOnly) {
  const std::string left = std::string(os::kTemporaryPrefix) + "0123456789abcdef-0.";
  const fs::path far = home / "far away";
  const std::vector<fs::path> gone = {root / "USER" / (left + "tbopt.ini"),
                                      root / "DATABASE" / (left + "TB6.tb6pro-journal"),
                                      program / (left + "dbg.opt"), far / (left + "song.kar")};
  for (const fs::path& f : gone) {
    fs::create_directories(f.parent_path());
    tb::testing::WriteBytes(f, "half");
  }
  tb::testing::WriteBytes(root / "USER" / "tempfolders.lst", far.string() + "\n");
  fs::create_directories(root / "HISTORY");
  const os::TemporaryFile kept = os::CreateTemporaryFor((root / "HISTORY" / "list.f10list").string());
  ASSERT_GE(kept.fd, 0);
  {
    RunningProgram running;
    FormLoading loading;
    ASSERT_EQ(loading.Form_Load(running), StartupOutcome::Running);
  }
  for (const fs::path& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_TRUE(fs::exists(kept.path));
  ::close(kept.fd);

  const os::TemporaryFile noted = os::CreateTemporaryFor((far / "next.kar").string());
  ASSERT_GE(noted.fd, 0);
  ::close(noted.fd);
  const std::string record = tb::testing::ReadBytes(root / "USER" / "tempfolders.lst");
  EXPECT_NE(record.find(fs::canonical(far).string() + "\n"), std::string::npos) << record;
}

TEST_F(Startup, TheWindowModeSizesTheMainWindow) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    uint8_t mode;
    QSize size;
    bool frameless, fullScreen;
  };
  for (const Case& c : {Case{1, {1024, 600}, false, false}, Case{2, work.size(), false, false},
                        Case{0, {}, true, true}}) {
    SeedUser(c.mode);
    Shell().reset();
    RunningProgram running;
    FormLoading loading;
    ASSERT_EQ(loading.Form_Load(running), StartupOutcome::Running) << int(c.mode);
    EXPECT_EQ(LanguageCode(), "FR");
    EXPECT_TRUE(box.calls.empty()) << box.Texts()[0];
    const Mainw& mainw = *running.mainWindow;
    // The full screen is the window system's to size.
    if (c.size.isValid()) {
      EXPECT_EQ(mainw.size(), c.size) << int(c.mode);
    }
    EXPECT_EQ(bool(mainw.windowFlags() & Qt::FramelessWindowHint), c.frameless) << int(c.mode);
    EXPECT_EQ(mainw.isFullScreen(), c.fullScreen) << int(c.mode);
    EXPECT_EQ(Shell().FullScreenMode, c.fullScreen) << int(c.mode);
    EXPECT_EQ(loading.info->text(), QStringLiteral("Resizing Background%1").arg(c.mode));
    // The windowed modes show the windowed-mode icon on the maximize label.
    EXPECT_EQ(mainw.StatusBar.LabelMaximize->pixmap().isNull(), c.fullScreen) << int(c.mode);
    if (c.mode == 2) {
      EXPECT_EQ(mainw.pos(), QPoint(0, 0));
    }
  }
}

// The main window's controls are made while the loading window fades in, before the language
// is read: its load gives them the chosen language's captions.
TEST_F(Startup, TheMainWindowMadeInTheFadeShowsTheChosenLanguage) {
  SeedUser(1, "IT");
  RunningProgram running;
  FormLoading loading;
  ASSERT_EQ(loading.Form_Load(running), StartupOutcome::Running);
  ASSERT_EQ(LanguageCode(), "IT");
  const Mainw& mainw = *running.mainWindow;
  EXPECT_EQ(mainw.Drops.LabelOleBook->text(), "Rilascia QUI per prenotare il brano");
  // No language has its own words for it yet: English.
  EXPECT_EQ(mainw.WebVideo.CmdImport->text(), "Import into Database");
}

// A second start shows nothing, makes nothing and hands its command line to the first.
TEST_F(Startup, ASecondStartForwardsItsCommandLineAndEnds) {
  InstanceClaim first(InstanceSocketPath());
  auto receiver = first.TakeReceiver();
  ASSERT_NE(receiver, nullptr);
  Shell().CommandLine = "\"/music/my song.kar\"";
  RunningProgram running;
  FormLoading loading;
  // This thread cannot answer while it sends: the other start ends unconfirmed.
  EXPECT_EQ(loading.Form_Load(running), StartupOutcome::ForwardUnconfirmed);
  EXPECT_FALSE(loading.isVisible());
  EXPECT_EQ(running.mainWindow, nullptr);
  EXPECT_FALSE(fs::exists(home / "Documents"));
  // The message waits in the socket all the same.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !receiver->Pending().empty(); }));
  EXPECT_EQ(receiver->Pending(), std::vector<std::string>{"\"/music/my song.kar\""});
}

// Holding the version label asks to reset every option: No is the marked button, and only
// a chosen Yes resets.
TEST_F(Startup, TheOptionsResetAsksWithNoMarked) {
  for (int answer : {2, 0, -1, 1}) {
    SeedUser(1, "EN");
    Settings().reset();
    LoadOptions(9999, false);
    Settings().WindowMode = 2;
    SaveOptions();
    Settings().reset();
    box.calls.clear();
    box.answer = answer;
    RunningProgram running;
    FormLoading loading;
    // Straight to the label: the application's own button state stays as it was.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(loading.LabelVersionType, &press);
    const StartupOutcome outcome = loading.Form_Load(running);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(loading.LabelVersionType, &release);
    EXPECT_FALSE(loading.VersionLabelHeld());
    ASSERT_EQ(outcome, StartupOutcome::Running);
    ASSERT_EQ(box.calls.size(), 1u) << answer;
    EXPECT_EQ(box.calls[0].text, "Attention all options and settings will be reset. Proceed ?");
    EXPECT_EQ(box.calls[0].title, "Warning!");
    EXPECT_EQ(box.calls[0].defaultButton, 2);
    EXPECT_EQ(box.calls[0].owner, &loading);
    Settings().reset();
    LoadOptions(9999, false);
    EXPECT_EQ(Settings().WindowMode, answer == 1 ? 1 : 2) << answer;
    EXPECT_EQ(OptionsChangeFlags().settingsChanged, answer == 1) << answer;
    OptionsChangeFlags().reset();
  }
}

// Safe mode asks with the harmless answers marked; only a chosen No resets, and the working
// database is kept aside first.
TEST_F(Startup, SafeModeResetsOnlyOnAChosenNoAndKeepsTheDatabaseAside) {
  struct Case {
    int answer;
    bool reset;
  };
  for (const Case& c : {Case{1, false}, Case{0, false}, Case{-1, false}, Case{2, true}}) {
    SeedUser(2);
    fs::remove_all(program / "Database");
    fs::remove_all(root / "DATABASE");
    fs::create_directories(root / "DATABASE");
    fs::create_directories(program / "Database");
    CreateSongDatabase(TemplateDatabasePath());
    tb::testing::WriteBytes(GetDatabasePath(true), "damaged working copy");
    Shell().reset();
    Shell().CommandLine = "p";
    box.answer = c.answer;
    RunningProgram running;
    FormLoading loading;
    ASSERT_EQ(loading.Form_Load(running), StartupOutcome::Running);
    EXPECT_TRUE(Shell().SafeMode);
    EXPECT_TRUE(AudioRun().SafeMode);
    ASSERT_EQ(box.calls.size(), 3u) << c.answer;
    EXPECT_EQ(box.calls[0].buttons, DialogBox().OKOnly());
    EXPECT_EQ(box.calls[1].title, "Reset");
    EXPECT_EQ(box.calls[1].defaultButton, 1);  // Yes: keep the settings
    EXPECT_EQ(box.calls[2].defaultButton, 1);  // Yes: keep the database
    Settings().reset();
    LoadOptions(9999, false);
    EXPECT_EQ(Settings().WindowMode, c.reset ? 1 : 2) << c.answer;
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(root / "DATABASE")) kept.push_back(e.path());
    if (c.reset) {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0].filename().string().rfind("TB6 before reset ", 0), 0u) << kept[0];
      EXPECT_EQ(tb::testing::ReadBytes(kept[0]), "damaged working copy");
      EXPECT_NE(tb::testing::ReadBytes(GetDatabasePath(true)), "damaged working copy");
    } else {
      EXPECT_TRUE(kept.empty()) << c.answer;
      EXPECT_EQ(tb::testing::ReadBytes(GetDatabasePath(true)), "damaged working copy") << c.answer;
    }
  }
}

// Without a place to keep the working database, it is not replaced.
TEST_F(Startup, NoDatabaseResetWithoutItsCopy) {
  SeedUser(1);
  fs::create_directories(program / "Database");
  CreateSongDatabase(TemplateDatabasePath());
  tb::testing::WriteBytes(GetDatabasePath(true), "damaged working copy");
  Paths().DatabaseFolderPath = (home / "no such folder").string();
  Shell().CommandLine = "p";
  box.answer = 2;
  RunSafeModeStep(false);
  EXPECT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(tb::testing::ReadBytes(GetDatabasePath(true)), "damaged working copy");
}

TEST(SafeModeAsked, OnlyAPlainPOrCtrl) {
  EXPECT_TRUE(SafeModeAsked("p", false));
  for (const char* line : {"P", " p", "p x", "", "\"p\""}) EXPECT_FALSE(SafeModeAsked(line, false)) << line;
  EXPECT_TRUE(SafeModeAsked("/music/a.kar", true));
}

}  // namespace
}  // namespace tb
