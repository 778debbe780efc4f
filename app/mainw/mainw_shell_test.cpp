// The main window's activation, its exit and its support box.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <future>

#include "app/command_files.h"
#include "app/engine_wiring.h"
#include "app/mainw/mainw.h"
#include "core/shell_state.h"
#include "app/single_instance.h"
#include "core/dialog_box.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "karaoke/display_frame.h"
#include "karaoke/scrolling_karaoke.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "platform/os/special_folders.h"
#include "settings/companion_files.h"
#include "settings/options_file.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"
#include "settings/user_folders.h"
#include "songdb/song_state.h"
#include "songs/document_state.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

class MainwShell : public ::testing::Test {
 protected:
  MainwShell() {
    WireEngines();  // as the program does before anything else; they stay for the run
    SetNamedPaths((home / "Documents").string());
    CreateDocumentFolders();
    os::SetProgramFolder(program.path());
    LoadOptions(9999, false);  // the defaults, written
    box.calls.clear();
  }
  bool Forward(const std::string& text) {
    auto sent = std::async(std::launch::async, [text] { return ForwardCommandLine(InstanceSocketPath(), text, 2000); });
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return sent.get();
  }

  const tb::testing::TempFolder tmp{"tb_mainw_shell"};
  const fs::path home = tmp.path();
  const tb::testing::TempFolder program{"tb_mainw_program"};
  const tb::testing::EnvVar homeVar{"HOME", home.c_str()};
  const tb::testing::EnvVar runtime{"XDG_RUNTIME_DIR", home.c_str()};
  const fs::path userTmp = home / "Documents" / "TamboroPro" / "TMP";
  testing::RecordingDialogBox box;
};

// A window that notes whether the main window was still up when it was unloaded.
class SideWindow : public QWidget {
 public:
  explicit SideWindow(const QWidget* mainw) : mainw_(mainw) {}
  bool closed = false;
  bool mainwVisibleThen = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    closed = true;
    mainwVisibleThen = mainw_->isVisible();
    QWidget::closeEvent(e);
  }

 private:
  const QWidget* mainw_;
};

TEST_F(MainwShell, TheExitSavesTheOptionsAndLocksAndEmptiesTheWorkFolder) {
  InstanceClaim claim(InstanceSocketPath());
  auto receiver = claim.TakeReceiver();
  std::vector<std::string> opened;
  receiver->HookCopyDataWindow([&opened](const std::string& t) { opened.push_back(t); });

  Mainw mainw;
  mainw.setObjectName("mainw");  // not the name the exit once looked for
  mainw.show();
  SideWindow named(&mainw), other(&mainw);
  named.setObjectName("MainW");
  named.show();
  other.show();
  Settings().WindowMode = 2;
  Companion().ProgramLock[3] = true;
  Companion().Program[3] = 41;
  tb::testing::WriteBytes(userTmp / "work.wav", "x");
  fs::create_directories(userTmp / "compat");
  tb::testing::WriteBytes(userTmp / "compat" / "song.tls", "x");
  Ui().MainWindowLoaded = true;

  box.answer = 1;
  mainw.Exit.ExitPrg_Click(false);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "\r\nDo you confirm the exit from the program?\r\n");
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(box.calls[0].owner, &mainw);
  EXPECT_TRUE(Shell().ProgramClosingFlag);

  Settings().reset();
  LoadOptions(9999, false);
  EXPECT_EQ(Settings().WindowMode, 2);
  Companion().reset();
  LoadChannelLocks();
  EXPECT_TRUE(Companion().ProgramLock[3]);
  EXPECT_EQ(Companion().Program[3], 41);
  EXPECT_FALSE(fs::exists(userTmp / "work.wav"));
  EXPECT_FALSE(fs::exists(userTmp / "compat" / "song.tls"));
  // Every other window went first, while the main window stood; it goes last.
  EXPECT_TRUE(named.closed && other.closed);
  EXPECT_TRUE(named.mainwVisibleThen && other.mainwVisibleThen);
  EXPECT_FALSE(mainw.isVisible());
  EXPECT_TRUE(mainw.LyricArea.ImageLogo->isHidden());
  EXPECT_FALSE(Ui().MainWindowLoaded);
  // Nothing forwarded now reaches the window.
  EXPECT_TRUE(Forward("/music/late.mid"));
  EXPECT_TRUE(opened.empty());
  // A second exit command changes nothing.
  mainw.Exit.ExitPrg_Click(false);
  EXPECT_EQ(box.calls.size(), 1u);
}

// Only a chosen Yes ends the program: No, Esc and a box that cannot be shown keep it.
TEST_F(MainwShell, AnythingButYesKeepsTheProgramRunning) {
  for (int answer : {2, 0, -1}) {
    Mainw mainw;
    mainw.show();
    tb::testing::WriteBytes(userTmp / "work.wav", "x");
    const std::string options = tb::testing::ReadBytes(Paths().OptionsFilePath);
    Settings().WindowMode = 2;
    mainw.Tablet.FrameTablet->show();
    box.answer = answer;
    mainw.Exit.ExitPrg_Click(false);
    EXPECT_FALSE(Shell().ProgramClosingFlag) << answer;
    EXPECT_FALSE(mainw.Tablet.FrameTablet->isVisible()) << answer;  // hidden before the question
    EXPECT_FALSE(mainw.LyricArea.ImageLogo->isHidden()) << answer;
    EXPECT_TRUE(mainw.isVisible()) << answer;
    EXPECT_TRUE(fs::exists(userTmp / "work.wav")) << answer;
    EXPECT_EQ(tb::testing::ReadBytes(Paths().OptionsFilePath), options) << answer;
  }
}

// The close box never closes the window itself: it asks, and No leaves the window open.
TEST_F(MainwShell, TheCloseRequestBecomesTheExitCommand) {
  Mainw mainw;
  mainw.show();
  box.answer = 2;
  EXPECT_FALSE(mainw.close());
  EXPECT_TRUE(mainw.isVisible());
  ASSERT_EQ(box.calls.size(), 1u);  // no person at this display: the program's own box asks
  box.answer = 1;
  EXPECT_TRUE(mainw.close());
  EXPECT_TRUE(Shell().ProgramClosingFlag);
  EXPECT_EQ(box.calls.size(), 2u);
  // After an installer was started nothing is asked.
  Shell().reset();
  Mainw again;
  again.show();
  Shell().QuitWithoutAskingFlag = true;
  again.Exit.ExitPrg_Click(false);
  EXPECT_EQ(box.calls.size(), 2u);
  EXPECT_FALSE(again.isVisible());
}

// The notices the song loader gives, where it tells of a file it cannot find.
class Notices : public QObject {
 public:
  Notices() {
    connect(&midi::Events(), &midi::MidiEvents::NotificationShown, this,
            [this](const std::string& text) { notices.push_back(text); });
  }
  std::vector<std::string> notices;
};

// The first activation opens the start's own file before the ones second starts sent while
// the window got ready, in the order they came; later activations open nothing again.
TEST_F(MainwShell, TheFirstActivationOpensTheCommandLineFileThenTheForwardedOnes) {
  InstanceClaim claim(InstanceSocketPath());
  auto receiver = claim.TakeReceiver();
  Mainw mainw;
  mainw.setWindowTitle(mainw.windowTitle() + "*");  // the loading mark of the window's load
  EXPECT_TRUE(Forward("\"" + program.Path("first missing.kar") + "\""));
  EXPECT_TRUE(Forward(program.Path("second missing.mid")));
  EXPECT_TRUE(Forward(program.Path("clip.ogg")));
  ASSERT_EQ(receiver->Pending().size(), 3u);

  std::vector<std::pair<midi::Caption, std::string>> captions;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&captions](midi::Caption c, const std::string& t) { captions.emplace_back(c, t); });
  Shell().CommandLine = "\"" + program.Path("own missing.kar") + "\"";
  Settings().ModalitaKaraoke = kScrollingKaraokeMode;
  Notices window;
  mainw.Activation.Form_Activate();
  // Each missing file is told by the loader, in order; the command line's comes first.
  const auto& texts = window.notices;
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("own missing.kar"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("first missing.kar"), std::string::npos) << texts[1];
  EXPECT_NE(texts[2].find("second missing.mid"), std::string::npos) << texts[2];
  EXPECT_TRUE(receiver->Pending().empty());
  EXPECT_TRUE(Shell().ChordLinesPendingFlag);
  EXPECT_TRUE(Shell().MainWindowShownFlag);
  EXPECT_TRUE(mainw.Notify.TimerNotify.isActive());
  EXPECT_EQ(mainw.Notify.TimerNotify.interval(), 1000);
  // A forwarded file has nothing after it.
  EXPECT_NE(std::find(captions.begin(), captions.end(), std::make_pair(midi::Caption::TitleNext, std::string("STOP"))),
            captions.end());
  // The scrolling mode's view runs, hidden until the mode shows it.
  EXPECT_EQ(Settings().ModalitaKaraoke, kScrollingKaraokeMode);
  EXPECT_TRUE(DxView1().IS_RUNNING());
  EXPECT_FALSE(DxView1().Visible());
  // Shown by the mode, it gives the area back when another mode is chosen.
  SetLyricViewShown(true);
  Settings().ModalitaKaraoke = kModernFourLinesMode;
  ResetKaraokeScreen();
  EXPECT_FALSE(DxView1().Visible());
  EXPECT_FALSE(Ui().DxViewVisible);
  // In the mode itself a stop gives it back too: a text on the stand may come next.
  Settings().ModalitaKaraoke = kScrollingKaraokeMode;
  SetLyricViewShown(true);
  StopSong();
  EXPECT_FALSE(DxView1().Visible());
  EXPECT_FALSE(Ui().DxViewVisible);

  mainw.Notify.TimerNotify.stop();
  mainw.Activation.Form_Activate();
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_FALSE(mainw.Notify.TimerNotify.isActive());  // set up once per run
  // From now on a forwarded file opens at once.
  EXPECT_TRUE(Forward(program.Path("third missing.mid")));
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_NE(texts[3].find("third missing.mid"), std::string::npos);
}

// Outside the scrolling mode the first activation leaves the lyric view unstarted, without
// its textures, until the view first shows.
TEST_F(MainwShell, OutsideTheScrollingModeTheLyricViewStartsWhenFirstShown) {
  DxView1().STOP_();
  Ui().DxViewStarted = false;
  Settings().ModalitaKaraoke = kModernFourLinesMode;
  Mainw mainw;
  mainw.Activation.Form_Activate();
  EXPECT_FALSE(Ui().DxViewStarted);
  EXPECT_TRUE(DxView1().TextTexture().isNull());
  Settings().ModalitaKaraoke = kScrollingKaraokeMode;
  SetLyricViewShown(true);
  EXPECT_TRUE(Ui().DxViewStarted);
  EXPECT_FALSE(DxView1().TextTexture().isNull());
  EXPECT_TRUE(DxView1().IS_RUNNING());
  SetLyricViewShown(false);
  mainw.Notify.TimerNotify.stop();
}

// A desktop without a window manager: no activation ever reaches the window.
class NoActivation : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    return e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowActivate;
  }
};

// There the first show opens the start's own file, as the first activation would.
TEST_F(MainwShell, WithoutAnActivationTheFirstShowOpensTheCommandLineFile) {
  Shell().CommandLine = "\"" + program.Path("own missing.kar") + "\"";
  Notices window;
  Mainw mainw;
  NoActivation desktop;
  mainw.installEventFilter(&desktop);
  mainw.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.notices.empty(); }));
  EXPECT_NE(window.notices[0].find("own missing.kar"), std::string::npos) << window.notices[0];
  EXPECT_TRUE(Shell().MainWindowShownFlag);
  EXPECT_TRUE(mainw.Notify.TimerNotify.isActive());
  // Shown again, it opens nothing again.
  mainw.hide();
  mainw.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.notices.size(), 1u);
  mainw.Notify.TimerNotify.stop();
}

TEST(CommandFiles, TheEndOfThePathChoosesTheLoader) {
  struct Case {
    const char* path;
    SongKind start, forwarded;
  };
  for (const Case& c : {Case{"/a/b.Mp3", kAudioSong, kAudioSong}, Case{"/a/b.wma", kAudioSong, kAudioSong},
                        Case{"/a/b.WAV", kAudioSong, kAudioSong}, Case{"/a/b.midi", kMidiSong, kMidiSong},
                        Case{"/a/b.MID", kMidiSong, kMidiSong}, Case{"/a/b.kar", kMidiSong, kMidiSong},
                        Case{"/a/b.ytb", kWebVideoSong, kWebVideoSong}, Case{"/a/b.mp4", kVideoSong, kVideoSong},
                        Case{"/a/b.Avi", kVideoSong, kVideoSong}, Case{"/a/b.f10list", kNoSong, kNoSong},
                        Case{"/a/b.zip", kAudioSong, kNoSong}, Case{"/a/b.tmt", kAudioSong, kNoSong},
                        Case{"/a/b.cdg", kNoSong, kNoSong}, Case{"/a/b.mgv", kNoSong, kNoSong},
                        Case{"/a/b.txt", kDocumentSong, kDocumentSong}, Case{"/a/b.RTF", kDocumentSong, kDocumentSong},
                        Case{"/a/b.pdf", kDocumentSong, kDocumentSong}, Case{"/a/b.Jpg", kDocumentSong, kDocumentSong},
                        Case{"/a/b.bmp", kDocumentSong, kDocumentSong}, Case{"/a/b.gif", kDocumentSong, kDocumentSong},
                        Case{"/a/b.ogg", kNoSong, kNoSong}, Case{"", kNoSong, kNoSong}, Case{"p", kNoSong, kNoSong}}) {
    EXPECT_EQ(KindOfCommandFile(c.path, false), c.start) << c.path;
    EXPECT_EQ(KindOfCommandFile(c.path, true), c.forwarded) << c.path;
  }
  for (const char* list : {"/a/b.f10list", "/a/b.F10List"}) EXPECT_TRUE(IsBookingListFile(list)) << list;
  for (const char* other : {"/a/b.kar", "10list", ""}) EXPECT_FALSE(IsBookingListFile(other)) << other;
  EXPECT_EQ(WithoutQuotes("\"/my \"songs\"/a.kar\""), "/my songs/a.kar");
}

// A song passed on by a second instance goes to its kind's loader, which names a missing file.
// It is no entry of the booking list the song before came from, whose remembered key would
// be taken for its own.
TEST_F(MainwShell, AForwardedSongGoesToTheLoaderOfItsKind) {
  for (const char* name : {"gone.mp3", "gone.WAV", "gone.mp4", "gone.avi", "gone.kar", "gone.txt", "gone.pdf", "gone.jpg"}) {
    Notices window;
    CurrentSongSlot().ListNumber = kBookingListSlot;
    HandleCopyData(program.Path(name));
    ASSERT_FALSE(window.notices.empty()) << name;
    EXPECT_NE(window.notices[0].find(name), std::string::npos) << window.notices[0];
    EXPECT_EQ(int(CurrentSongSlot().ListNumber), int(kNoListSlot)) << name;
  }
}

// A song passed on after a PDF takes its place, before its loader is given it: the PDF's
// page keys and its page go.
TEST_F(MainwShell, AForwardedSongLeavesThePdfShownBefore) {
  const std::string song = program.Path("gone.mid");
  DocumentSongState& d = DocumentSongs();
  d.PdfSongShown = true;
  d.SongPicturePath = program.Path("temp_pdf.tjpg");
  PictureView().PdfPageShown = true;
  HandleCopyData(song);
  EXPECT_FALSE(d.PdfSongShown);
  EXPECT_FALSE(PictureView().PdfPageShown);
  EXPECT_EQ(d.SongPicturePath, "");
}

TEST_F(MainwShell, AFileThatOpensNothingStillAsksForTheChordLines) {
  Notices window;
  HandleCopyData(program.Path("b.ogg"));
  EXPECT_TRUE(window.notices.empty());
  EXPECT_TRUE(Shell().ChordLinesPendingFlag);
  Shell().ChordLinesPendingFlag = false;
  HandleCopyData("");
  EXPECT_TRUE(Shell().ChordLinesPendingFlag);
}

TEST_F(MainwShell, TheSupportBox) {
  Mainw mainw;
  box.answer = 2;
  mainw.ShellCmds.CmdHelp_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text,
            "Tamboro PRO 16.0.13\r\nVivod Plugin :True\r\nMac OSX version\r\nPowered by Wine\r\n\r\n"
            "Visit our website for support:");
  EXPECT_EQ(box.calls[0].title, "Support");
  EXPECT_EQ(box.calls[0].buttons, DialogBox().YesNo());
}

}  // namespace
}  // namespace tb
