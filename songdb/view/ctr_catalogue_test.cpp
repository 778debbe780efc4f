/*
 * Tests the catalogue panel against a real catalogue database, a local HTTP server and a dialog
 * box that records its calls and gives a preset answer. The CatalogueView fixture writes a
 * catalogue and opens the panel on it; CataloguePreview adds preview files on the server and a
 * fake audio control. Tests drive the panel through key events or by calling its handlers
 * directly, then read the grid, the recorded dialogs and the shared program state. Much of that
 * state is global, so the tests set the values they depend on.
 */
#include "songdb/view/ctr_catalogue.h"

#include <QLineEdit>
#include <QObject>
#include <QTableView>
#include <QTest>

#include <map>

#include "audio/audio_song_state.h"
#include "controls/kaw_button.h"
#include "controls/video_picture.h"
#include "core/numbered_kinds.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "core/ui_state.h"
#include "cmake/reference_image.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "platform/video/direct_show_video.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "songdb/sync/catalogue_refresh.h"
#include "songdb/song_state.h"
#include "songdb/test_support.h"
#include "songs/key_level_commands.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "videolib/clips_test_support.h"

namespace tb {
namespace {

// Twelve songs of three artists; song ranks run against the file's order.
std::string CatalogueText() {
  // Position decides artist and rank: songs 0 to 4 belong to artist 1, 5 to 8 to artist 2 and 9 to
  // 11 to artist 3. Song n has id 100 + n and rank 12 - n, so "Love Me Tender" is 100 with rank 12
  // and "Caruso" is 111 with rank 1.
  const char* songs[] = {"Love Me Tender", "Lovely Day", "Blue Suede Shoes", "Hound Dog", "Jailhouse Rock",
                         "Imagine", "Yesterday", "Let It Be", "Help", "Volare", "Azzurro", "Caruso"};
  std::string text;
  for (int n = 0; n < 12; ++n) {
    const int artist = n < 5 ? 1 : n < 9 ? 2 : 3;
    // The empty first entry lets the artist ids 1 to 3 index the names directly.
    const char* names[] = {"", "Elvis", "Beatles", "Italia"};
    text += std::to_string(artist) + "|" + names[artist] + "|" + std::to_string(artist) + "|ua|" +
            std::to_string(100 + n) + "|" + songs[n] + "|" + std::to_string(12 - n) + "|us" + std::to_string(n) +
            "|f.avi,KAR,1,,\r\n";
  }
  return text;
}

// The panel is made by OpenWith and not by the constructor, so a test can book a song or attach
// listeners before the first show. It has no parent widget, so the fixture deletes it.
class CatalogueView : public testing::SongDbTest {
 protected:
  CatalogueView() {
    // The handler reads the member at the time of the request, so a test may change the served
    // catalogue after the server has started.
    service.server.Get("/admin/temp/catalogue.csv", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(served, "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorInfoHost = service.Url("");
    // Without this flag showEvent would not call UserControl_Show, and the grid would stay empty.
    Ui().MainWindowLoaded = true;
  }
  ~CatalogueView() override { delete w; }

  void OpenWith(const std::string& catalogue) {
    // The database has to be written before the panel is shown, because the show is what fills the
    // grid.
    RebuildCatalogue(CatalogueDatabasePath(), *ParseCatalogueFile(catalogue));
    // The hooks count placements and pauses and report a bottom frame of 40, from which the folded
    // height of 66 follows. The performance view hook is left empty.
    w = new CtrCatalogue({[this] { ++placed; }, [] { return 40; }, {}, [this] { ++pauses; }});
    w->resize(1000, 320);
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->isVisible(); }));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (const CatalogueRow& r : w->Model->Rows()) out.push_back(r.titleSong);
    return out;
  }
  // Column 1 is the first visible one, as the id column is hidden.
  void Select(int row) { w->GridCat->setCurrentIndex(w->Model->index(row, 1)); }
  // Five pixels inside the column: on the very edge GridCat_RightClick would still count the
  // column before it.
  int ColumnX(int column) const { return w->GridCat->columnViewportPosition(column) + 5; }

  net::testing::LocalTestServer service;
  std::string served = CatalogueText();
  testing::RecordingDialogBox box;
  CtrCatalogue* w = nullptr;
  int placed = 0, pauses = 0;
};

TEST_F(CatalogueView, ShowsTheCatalogueAndFiltersFromTheThirdCharacter) {
  // A booked song is put in place first, so that finding the slot empty later shows the panel's
  // doing.
  SongEntry& booked = NextSongSlot();
  booked.Title = "Booked";
  booked.File = "/s/booked.mid";
  booked.Type = "MID";
  std::map<midi::Caption, std::string> captions;
  // The connection ends with this object. It is declared after the map and therefore destroyed
  // before it, so the lambda does not write to a map that is gone.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption c, const std::string& text) { captions[c] = text; });
  OpenWith(CatalogueText());
  EXPECT_TRUE(Ui().CatalogueShown);
  // Nothing loaded, nothing booked.
  EXPECT_EQ(captions[midi::Caption::LabelTitle], "No song Loaded");
  EXPECT_EQ(captions[midi::Caption::TitleNext], "STOP");
  EXPECT_TRUE(NextSongSlot().Title.empty() && NextSongSlot().File.empty() && NextSongSlot().Type.empty());
  // Twelve rows lie above the limit of nine under which a show asks for the download.
  EXPECT_TRUE(box.calls.empty());  // enough songs: no download asked
  EXPECT_EQ(w->Model->rowCount(), 12);
  EXPECT_EQ(w->cmd_Download->Caption(), "No song selected");
  // With the grid at x = 2 this is 988 / 4 = 247.
  EXPECT_EQ(w->GridCat->columnWidth(1), (1000 - w->GridCat->x() - 10) / 4);
  EXPECT_TRUE(w->GridCat->isColumnHidden(0));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songdb/view/testdata/catalogue.png", &why)) << why;

  // Two characters are too few to filter, so the grid still has its twelve rows; the third one,
  // typed below, runs the query.
  QTest::keyClicks(w->TextSong, "lo");
  EXPECT_EQ(w->Model->rowCount(), 12);
  QTest::keyClick(w->TextSong, 'v');
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Love Me Tender", "Lovely Day"}));
  // From its third letter the artist box filters together with the "lov" still in the title box,
  // and no Italia title contains that.
  QTest::keyClicks(w->TextArtist, "ital");  // the artist box's change filters by both texts
  EXPECT_TRUE(Titles().empty());
  // An emptied box filters at once: this leaves "lov" alone in force, and the next line lifts that
  // too.
  w->TextArtist->clear();
  w->TextSong->clear();
  EXPECT_EQ(w->Model->rowCount(), 12);
  w->hide();
  EXPECT_FALSE(Ui().CatalogueShown);
}

TEST_F(CatalogueView, TheMenuColumnsOrderStaysForFiltersButNotForTheRefresh) {
  OpenWith(CatalogueText());
  // The panel opens without a current row, and the function returns before it touches the column
  // or the captions.
  EXPECT_FALSE(w->GridCat_RightClick(ColumnX(3)));  // no selected row: no menu
  Select(0);
  // At a panel width of 1000 this is x = 494 + 5 = 499, past three column edges, hence column 3.
  ASSERT_TRUE(w->GridCat_RightClick(ColumnX(3)));
  EXPECT_EQ(w->MenuColumn(), 3);
  EXPECT_EQ(w->popFilterArtist->text(), "Filter Artist : Elvis");
  EXPECT_EQ(w->popBuyThisSong->text(), "DOWNLOAD COMPLETE SONG:Love Me Tender..");
  w->PopOrder_Click(false);
  EXPECT_EQ(Titles().front(), "Caruso");  // rank 1
  QTest::keyClicks(w->TextSong, "lov");
  // Ascending song rank puts "Lovely Day" with rank 11 before "Love Me Tender" with rank 12, the
  // reverse of the file.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Lovely Day", "Love Me Tender"}));
  w->CmdFiltRemove_Click();
  EXPECT_EQ(w->TextSong->text(), "");
  EXPECT_EQ(Titles().front(), "Caruso");
  Select(0);  // Caruso, of artist 3
  w->popFilterArtist_Click();
  // The artist filter is combined with the kept order: ranks 1, 2 and 3.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Caruso", "Azzurro", "Volare"}));

  // Answer 1 is the yes that CmdRefresh_Click tests for. The two recorded calls are the question
  // and the closing notice.
  box.answer = 1;
  w->CmdRefresh_Click();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text, "Download and update the BASIC ONLINE catalog?");
  EXPECT_EQ(box.calls[1].text, "CATALOGUE UPDATED");
  // The refresh fills with a default order instead of order_, which explains why the rows are back
  // in file order while Order() still says rankSong.
  EXPECT_EQ(Titles().front(), "Love Me Tender");  // the file's order
  EXPECT_EQ(w->Model->rowCount(), 12);
  EXPECT_EQ(w->Order().column, "rankSong");  // kept for the next choice
}

TEST_F(CatalogueView, AnEmptyCatalogueAsksForTheDownloadAtOnce) {
  served = "7|Mina|1|a|70|Grande grande grande|1|u|f\r\n";
  // Set before the panel opens, because the question comes during the show itself: one row is
  // below the limit.
  box.answer = 2;  // No: nothing is fetched
  OpenWith("1|Old|1|a|5|Kept|1|u|f\r\n");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Info");
  // The old song is still there, so the declined question has not touched the database.
  EXPECT_EQ(Titles(), std::vector<std::string>{"Kept"});
  box.answer = 1;
  w->CmdRefresh_Click();
  // The new catalogue replaces the old one rather than adding to it, as "Kept" is gone.
  EXPECT_EQ(Titles(), std::vector<std::string>{"Grande grande grande"});
  Select(0);
  // The title has 20 characters, under the cut at 24, and so appears whole, yet the dots are
  // added.
  EXPECT_EQ(w->cmd_Download->Caption(), "-->DOWNLOAD COMPLETE SONG:Grande grande grande..");
}

TEST_F(CatalogueView, TheFontStopsAtItsBounds) {
  OpenWith(CatalogueText());
  // Goes through the event filter, where Ctrl and plus call cmd_Font_Click(1): 9.75 becomes 11.75.
  QTest::keyClick(w->GridCat, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 11.75);
  // Five of the eight clicks count: 13.75, 15.75, 17.75, 19.75 and 21.75. The last three find the
  // size above 20 and do nothing.
  for (int n = 0; n < 8; ++n) w->cmd_Font_Click(1);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 21.75);  // the first size past 20
  // From 21.75 down to 7.75 takes seven steps of 2; the other two presses show that the lower
  // bound holds.
  for (int n = 0; n < 9; ++n) QTest::keyClick(w->GridCat, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w->GridCat->font().pointSizeF(), 7.75);  // the first size at or below 8
}

TEST_F(CatalogueView, TheBarOnlyHeightHidesTheGridAndKeysBringItBack) {
  OpenWith(CatalogueText());
  // The panel stands at 320, above 40 + 26, so the first click folds it and the second unfolds it.
  w->CmdHide_Click();
  EXPECT_EQ(w->height(), 66);
  EXPECT_TRUE(w->IS_HIDDEN());
  w->CmdHide_Click();
  EXPECT_EQ(w->height(), 320);
  EXPECT_FALSE(w->IS_HIDDEN());
  w->Control_Hide();
  QTest::keyClick(w->TextSong, Qt::Key_Down);
  EXPECT_FALSE(w->IS_HIDDEN());
  // The place hook runs once per fold or unfold: two clicks, one Control_Hide and the Down key
  // make four.
  EXPECT_EQ(placed, 4);
}

// The address function is static and works from a row and the settings, so no panel is opened
// here.
TEST_F(CatalogueView, TheShopLinkCarriesDemoForAShortUserId) {
  struct Case {
    // The limit is three characters: "ab" is replaced and "abc" is used. The last case shows that
    // a space and an ampersand in the id are encoded.
    std::string user, s;
  } cases[] = {{"", "demo"}, {"ab", "demo"}, {"abc", "abc"}, {"a b&", "a%20b%26"}};
  CatalogueRow row;
  row.idSong = 12;
  row.idArtist = 3;
  row.urlSong = "x y&z=1";
  for (const Case& c : cases) {
    Settings().OnlineAddresses.ServiceUserId = c.user;
    EXPECT_EQ(CtrCatalogue::ShopPageUrl(row),
              Settings().OnlineAddresses.VendorInfoHost + "/rcs002.php?t=TP&s=" + c.s + "&i=12&a=3&u=x%20y%26z%3D1");
  }
  // The account goes only to https or to this machine.
  Settings().OnlineAddresses.VendorInfoHost = "http://vendor.example";
  EXPECT_EQ(CtrCatalogue::ShopPageUrl(row), "");
  Settings().OnlineAddresses.VendorInfoHost = "https://vendor.example";
  EXPECT_EQ(CtrCatalogue::ShopPageUrl(row).rfind("https://vendor.example/rcs002.php?", 0), 0u);
}

// The audio control as the panel sees it: the players it stops and closes, the status it tells.
struct FakeControl : audioctl::AudioControl {
  void Stop(int16_t p) override { stopped.push_back(p); }
  void ClosePlayer(int16_t p) override { closed.push_back(p); }
  // Reports the preset status for the current main player alone, so a test has to set
  // CurrentMainPlayer to the player it asks about.
  int32_t Status(int16_t p) override { return p == AudioState().CurrentMainPlayer ? status : audioctl::kStopped; }
  int32_t status = audioctl::kStopped;
  std::vector<int16_t> stopped, closed;
};

// Three songs: an MP3 preview only, one the server answers with an error page, a video of
// the wrong version only.
class CataloguePreview : public CatalogueView {
 protected:
  // Fakes, audio control, server route and dialog answer are all in place before OpenWith, since
  // the show already asks its question. That call is then erased, so tests count dialogs from
  // zero.
  CataloguePreview() {
    fakes.Register();  // the song that a preview stops and replaces
    SetViz3od(&control);
    service.server.Get(R"(/preview/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      asked.push_back(req.matches[1]);
      // Exactly 50000 bytes is the longest body that cmdPreview still refuses, so the boundary
      // itself is tested.
      res.set_content(req.matches[1] == "e.mp3" ? song : std::string(50000, 'x'), "application/octet-stream");
    });
    Settings().OnlineAddresses.CataloguePreviewBase = service.Url("/");
    box.answer = 2;  // the short catalogue's download question: No
    OpenWith("1|A|1|a|5|Evening|1|u|e.mp3,MP3,KAR,,\r\n1|A|1|a|6|Broken|2|u|b.mp3,MP3,INS,,\r\n"
             "1|A|1|a|7|Clip|3|u|c.wmv,WMV,INS,,\r\n");
    box.calls.clear();
  }
  ~CataloguePreview() override {
    // The error code overload is used because some tests write no preview, and a missing file must
    // not make the destructor throw.
    std::error_code ec;
    std::filesystem::remove(Preview(), ec);
    // The global pointer leads to a member of this fixture, so it is reset before that member is
    // destroyed.
    SetViz3od(nullptr);
  }
  static std::string Preview() { return os::ProgramFolder() + "/previewfile.mp3"; }
  // Selects by title, so a test does not depend on the row order. An unknown title leaves the
  // selection as it was.
  void SelectTitle(const std::string& title) {
    for (int r = 0; r < w->Model->rowCount(); ++r)
      if (w->Model->Rows()[size_t(r)].titleSong == title) Select(r);
  }

  const std::string song = testing::ReadBytes(std::string(TB_SOURCE_DIR) + "/res/demosongs/Tamboro - Evening Lights.mp3");
  std::vector<std::string> asked;
  testing::PlayerFakes fakes;
  FakeControl control;
};

TEST_F(CataloguePreview, APreviewIsStoredAsReceivedAndFoldsThePanel) {
  w->cmdPreview();  // no selected row: nothing
  EXPECT_TRUE(asked.empty());
  SelectTitle("Evening");
  QTest::keyClick(w->GridCat, Qt::Key_Return);
  // The panel starts with the video format, and this song has none, so a notice comes before the
  // MP3 is fetched.
  ASSERT_EQ(box.calls.size(), 1u);  // a video was asked for: told, then the MP3 plays
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(asked, std::vector<std::string>{"e.mp3"});
  EXPECT_EQ(testing::ReadBytes(Preview()), song);
  EXPECT_EQ(w->PreviewedSong(), 5);
  EXPECT_TRUE(w->IS_HIDDEN());
  // Both players must have been stopped and closed, whichever of them was in use.
  for (int16_t p : {kSongPlayerA, kSongPlayerB}) {  // nothing else plays over it
    EXPECT_NE(std::find(control.stopped.begin(), control.stopped.end(), p), control.stopped.end()) << p;
    EXPECT_NE(std::find(control.closed.begin(), control.closed.end(), p), control.closed.end()) << p;
  }

  w->Control_restore();
  // The first run folded the panel with the lock off. Now the same preview runs with the lock on,
  // and the grid stays open.
  w->LockScroll->setValue(1);
  w->cmdPreview();
  EXPECT_FALSE(w->IS_HIDDEN());  // locked: the grid stays
}

TEST_F(CataloguePreview, AShortBodyOrNoEntryIsAnErrorAndTheSongStays) {
  struct Case {
    std::string title, text;
    size_t asks;
  } cases[] = {{"Broken", "Check internet connection", 1}, {"Clip", "Preview not available at the moment", 0}};
  // "Broken" reaches the server once and fails on the length of the body; "Clip" fails while the
  // file is being chosen, so the server is not asked at all.
  for (const Case& c : cases) {
    box.calls.clear();
    asked.clear();
    SelectTitle(c.title);
    w->cmdPreview();
    ASSERT_FALSE(box.calls.empty()) << c.title;
    // Looks at the last call, since a notice about the missing video may come before the error.
    EXPECT_EQ(box.calls.back().text, c.text);
    EXPECT_EQ(box.calls.back().title, "Error!");
    EXPECT_EQ(asked.size(), c.asks);
    EXPECT_FALSE(std::filesystem::exists(Preview())) << c.title;
    // The id is set after a successful save, so a failed preview leaves it at 0.
    EXPECT_EQ(w->PreviewedSong(), 0);
    EXPECT_FALSE(w->IS_HIDDEN());
  }
}

// With the placed-window engine ("Video on dx") a preview leaves the main window's and the
// monitor's pictures without their video.
TEST_F(CataloguePreview, APreviewEmptiesTheVideoPictures) {
  video::TffPlayerExports library;  // the video library, as far as an open and a release ask of it
  library.FFPlayer_Load = [](const char*, FFPlayerSink*, FFPlayerSink*, int) { return 1; };
  library.FFPlayer_SetKeepRatio = [](int) {};
  library.FFPlayer_SetAutoDraw = [](int, int, int, int) {};
  library.FFPlayer_Stop = [] {};
  library.FFPlayer_SetHwnds = [](FFPlayerSink*, FFPlayerSink*) {};
  // The global pointer refers to a local variable, so it is taken back at the end of the test,
  // before the variable goes out of scope.
  video::SetTffPlayer(&library);
  video::VideoPicture main, monitor;
  main.resize(320, 240);
  monitor.resize(320, 240);
  const std::string clip =
      tffplayer::testing::Clips::Get().Make("preview.mp4", "-c:v libx264 -pix_fmt yuv420p", "320x240", 25, 1.0);
  ASSERT_TRUE(video::OpenDirectShowVideo(clip, main.Sink(), monitor.Sink(), {}, true, true, {false, false, true, true}));
  // Both pictures must have a video first; otherwise the two checks at the end would hold without
  // the preview doing anything.
  ASSERT_TRUE(video::DirectShowMainOpen() && video::DirectShowMonitorOpen());
  // cmdPreview stops the placed-window engine only with this setting on.
  Settings().VideoOnDx = true;
  SelectTitle("Evening");
  w->cmdPreview();
  EXPECT_FALSE(video::DirectShowMainOpen());
  EXPECT_FALSE(video::DirectShowMonitorOpen());
  video::SetTffPlayer(nullptr);
}

// The keys the main window hands on are the player's: Space pauses, Esc stops (at the second
// Esc with "DBEsc"), + and - transpose only while the grid is folded away, and typed in the
// grid they transpose too.
TEST_F(CataloguePreview, HandedKeysAreThePlayersKeys) {
  w->SIM_KEY(32, 0);
  EXPECT_EQ(pauses, 1);
  // Flags are reset in each round because they are global. With dbEsc false both presses stop the
  // song; with true the first press arms and the second stops and disarms.
  for (bool dbEsc : {false, true}) {
    Settings().DBEsc = dbEsc;
    KeyCommands().EscArmed = false;
    TransportFlags().JustStopped = false;
    w->SIM_KEY(27, 0);
    EXPECT_EQ(bool(TransportFlags().JustStopped), !dbEsc) << dbEsc;
    EXPECT_EQ(KeyCommands().EscArmed, dbEsc);
    w->SIM_KEY(27, 0);
    EXPECT_TRUE(TransportFlags().JustStopped) << dbEsc;
    EXPECT_FALSE(KeyCommands().EscArmed);
  }
  // Reads the transposition under the engine's mutex, as the song is shared with the engine.
  const auto key = [] {
    std::lock_guard lock(EngineMutex());
    return Song().Transpose;
  };
  {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
  }
  w->SIM_KEY(187, 0);
  EXPECT_EQ(key(), 0) << "the grid shows: its own keys";
  w->Control_Hide();
  const struct {
    int code, shift, key;
  } steps[] = {{187, 0, 1}, {107, 0, 2}, {187, 1, 2}, {189, 2, 2}, {109, 0, 1}, {189, 0, 0}};
  for (const auto& s : steps) {
    w->SIM_KEY(s.code, s.shift);
    EXPECT_EQ(key(), s.key) << s.code << " " << s.shift;
  }
  w->Control_restore();
  // This key goes to the grid and not through SIM_KEY; the event filter transposes although the
  // grid is open.
  QTest::keyClick(w->GridCat, Qt::Key_Plus);
  EXPECT_EQ(key(), 1);
  QTest::keyClick(w->GridCat, Qt::Key_Minus);
  EXPECT_EQ(key(), 0);
}

// The download button blinks white while the previewed song plays and is selected, and gets
// its colour back otherwise.
TEST_F(CataloguePreview, TheDownloadButtonBlinksWhileThePreviewPlays) {
  // Shows that opening the panel started the timer; the ticks below are called by hand, so the
  // test does not wait for 250 ms intervals.
  EXPECT_TRUE(w->TimerState.isActive());
  const uint32_t normal = w->cmd_Download->FaceColor();
  SelectTitle("Evening");
  w->cmdPreview();
  // The fake control reports "playing" for this player, which is the one the tick asks about.
  AudioState().CurrentMainPlayer = 1;
  control.status = audioctl::kPlaying;
  w->TimerState_Timer();
  EXPECT_EQ(w->cmd_Download->FaceColor(), normal);  // the phase turns on first
  w->TimerState_Timer();
  EXPECT_EQ(w->cmd_Download->FaceColor(), 0xFFFFFFu);
  // The preview is still reported as playing, but another row is selected, and that alone gives
  // the colour back.
  SelectTitle("Broken");
  w->TimerState_Timer();
  EXPECT_EQ(w->cmd_Download->FaceColor(), normal);
  w->hide();
  EXPECT_FALSE(w->TimerState.isActive());
}

}  // namespace
}  // namespace tb
