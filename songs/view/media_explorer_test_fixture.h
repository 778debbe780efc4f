/*
 * Sets up the explorer's tests in two stages: building the fixture writes the files and the
 * settings, and Open then creates the window, so a test can change a setting in between. The
 * window's callbacks store what they receive in members here, or return answers that a test has
 * put there beforehand. The helpers that read or click the grid go through the window, so they
 * need Open first.
 */
#pragma once
// For the media explorer's tests: a folder tree of media and other files, the panel opened on
// it with its hooks recorded, and the user's answers to its menus.
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/folder_scans.h"
#include "core/named_paths.h"
#include "songs/favourite_paths.h"
#include "songs/test_support.h"
#include "songs/view/explorer_action_bar.h"
#include "songs/view/explorer_f10_pane.h"
#include "songs/view/explorer_folder_pane.h"
#include "songs/view/explorer_grid_view.h"
#include "songs/view/explorer_search_bar.h"
#include "songs/view/media_explorer_ctl.h"
#include "testing/env_var.h"
#include "testing/temp_folder.h"

namespace tb::testing {

class MediaExplorer : public SongsTest {
 protected:
  MediaExplorer() {
    std::filesystem::create_directories(Paths().UserFolderPath);
    // Extensions in mixed case meet the lower-case patterns set below. Beside them stand names
    // without an extension, with one outside the patterns, with a leading dot and with a space.
    for (const char* f : {"Alpha.mid", "beta.KAR", "Gamma.Mp3", "notes.txt", "._Alpha.mid", "abc", "sub/Delta.mid",
                          "sub/deep/Echo.MIDI", "sub/deep/love song.mp3", ".hidden/Hidden.mid", "pics/Photo.JPG",
                          "Unlisted.doc"}) {
      tree.Write(f, "x");
    }
    // The link leads back to the root of the tree, so a walk that followed it would meet the same
    // folders again and again.
    std::filesystem::create_directory_symlink(tree.path(), tree.Path("sub/loop"));
    Settings().MedExpDir = tree.path();
    Settings().mediapatt = "*.mid;*.kar;*.mp3;*.wav;*.mp4;*.avi;";
    Settings().F10Pathdef = Paths().UserFolderPath;
    Settings().searchApi = true;
    Settings().mdsfile = Settings().mdsdir = true;
  }
  // Clears a stop request that a test may have left set, so it does not carry over into the next
  // one.
  ~MediaExplorer() override { ScanStopRequested = false; }

  // The grid's paths relative to the tree, row by row.
  std::string Listed() const {
    std::string out;
    // Row 0 is passed over here and in RowOf, which leaves 0 free there to mean not found.
    for (int r = 1; r < w->Grid().Rows(); ++r) {
      std::string p = w->Grid().Text(r, 4);
      // The extra 1 drops the slash after the root, leaving for example sub/Delta.mid; a path
      // outside the tree stays whole.
      if (p.starts_with(tree.path())) p = p.substr(tree.path().size() + 1);
      // A name in the tree can hold a space itself, so compare the result as a whole rather than
      // splitting it.
      out += (out.empty() ? "" : " ") + p;
    }
    return out;
  }
  void Open() {
    // The callbacks match the fields of MediaExplorerHooks by position, so their order here must
    // follow that struct.
    w = std::make_unique<MediaExplorerCtl>(MediaExplorerHooks{[this] { ++nexts; }, [this] { ++performanceViews; },
                                                               [this](const std::string& l) { imports.push_back(l); },
                                                               [this](const std::string& t) { notices.push_back(t); },
                                                               [this](FavouriteKind kind) {
                                                                 // Copied before pick runs, so the captions are those
                                                                 // from before the simulated click.
                                                                 shownCaptions = Favourites(kind).Captions;
                                                                 if (pick) pick(ChosenFavourite(kind));
                                                               },
                                                               [this](const std::vector<FlexMenuItem>& items) {
                                                                 menuItems = items;
                                                                 return menuChoice;
                                                               },
                                                               [this] { return fileMenuChoice; },
                                                               [] { return std::string("Next one"); },
                                                               [this](const std::string& note) { subtitles.push_back(note); },
                                                               [this] { ++microphoneKept; },
                                                               [this] { return djPanel; },
                                                               [this] { commands.push_back("monitor"); },
                                                               [this](const QKeyEvent& e) { handedKeys.push_back(e.key()); },
                                                               [this](bool shown) { melodyBar.push_back(shown); },
                                                               [this](bool shown) { splitterBar.push_back(shown); }});
    w->resize(1000, 300);
    w->show();
  }
  // The focus moves, and the focus colours follow, only in the active window.
  void ActivateWindow() {
    w->activateWindow();
    // A failed assertion leaves this helper alone; the calling test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  int RowOf(const std::string& name) const {
    for (int r = 1; r < w->Grid().Rows(); ++r)
      if (w->Grid().Text(r, 1) == name) return r;
    return 0;
  }

  TempFolder tree{"tb_explorer_tree"};
  TempFolder trash{"tb_explorer_trash"};
  // Reads trash while being built, so it must be declared after it.
  testing::EnvVar xdg{"XDG_DATA_HOME", trash.path().c_str()};
  std::unique_ptr<MediaExplorerCtl> w;
  int nexts = 0, performanceViews = 0, microphoneKept = 0;
  // The grid menu's and the F10 file menu's stand-ins: the items shown and the user's choice.
  std::vector<FlexMenuItem> menuItems;
  int menuChoice = 0, fileMenuChoice = 0;
  std::vector<std::string> subtitles, commands;
  std::vector<int> handedKeys;  // the keys given to the key commands
  std::vector<bool> melodyBar, splitterBar;  // the main window's melody bar and splitter shown or hidden
  bool djPanel = false;
  void RightClickGrid() {
    // A press without a release, sent to the viewport because that is the widget which receives a
    // table's mouse events.
    QTest::mousePress(w->Flex_Media->viewport(), Qt::RightButton, {}, QPoint(60, 10));
  }
  std::vector<std::string> imports, notices;
  // The favourites menu's stand-in: the captions it showed, and the user's click.
  std::array<std::string, kFavouriteSlots + 1> shownCaptions;
  // Left empty, it plays a user who closes the menu without choosing.
  std::function<void(FavouriteChoice&)> pick;
  static std::function<void(FavouriteChoice&)> Click(const std::string& path, int index) {
    // Path and index are captured by value, since the function runs after Click has returned.
    return [=](FavouriteChoice& c) { c = {path, index}; };
  }
  std::string LastMessage() const { return box.calls.empty() ? "" : box.calls.back().text; }
};

}  // namespace tb::testing
