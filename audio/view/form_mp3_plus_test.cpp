/*
 * Exercises the MP3+ creation dialog by calling its public handlers directly. The fixture swaps in
 * a fake file dialog and a recording message box, so a test sets the path or answer beforehand and
 * afterwards reads what was asked. Valid tracks are real files: ffmpeg must be installed, as it
 * renders sine tones into a temporary folder. The last case compares the rendered window with a
 * stored picture.
 */
#include "audio/view/form_mp3_plus.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <filesystem>

#include "sampler/mp3_plus_file.h"
#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "midi/player_test_fakes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class ChosenFiles : public FileDialogView {
 public:
  // Hands back whatever the test put in open; an unset optional plays the part of a cancelled
  // dialog.
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string& filter) override {
    filters.push_back(filter);
    return open;
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string& name, const std::string&) override {
    proposed = name;
    return save;
  }
  std::optional<std::string> open, save;
  std::string proposed;
  std::vector<std::string> filters;
};

class FormMp3PlusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().ExportedSongsPath = dir_.Path("export");
    Paths().TempFolderPath = dir_.path();
    std::filesystem::create_directories(Paths().ExportedSongsPath);
  }
  // Input comes from /dev/null so that ffmpeg can't read the test's own stdin. The path stands in
  // single quotes, so spaces are fine but a quote in the name would end it early.
  std::string Mp3(const std::string& name, double seconds) {
    const std::string p = dir_.Path(name);
    EXPECT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -y -f lavfi -i sine=d=" + std::to_string(seconds) +
                           " '" + p + "' </dev/null").c_str()), 0);
    return p;
  }
  void Choose(FormMp3Plus& w, int track, const std::string& path) {
    files_.open = path;
    w.ButtonTrackSel_Click(track);
  }
  tb::testing::TempFolder dir_;
  testing::RecordingDialogBox box_;
  ChosenFiles files_;
  // Declared after files_, so it is destroyed first and the slot's handle never outlives the fake
  // it refers to.
  InterfaceSlot<FileDialogView>::Scoped registered_ = FileDialogSlot.Register(&files_);
};

TEST_F(FormMp3PlusTest, TheCreateButtonWantsBothTracksAndATooLongOneIsRefused) {
  FormMp3Plus w;
  EXPECT_FALSE(w.ButtonSave->isEnabled());
  Choose(w, 0, Mp3("main.mp3", 1));
  EXPECT_FALSE(w.ButtonSave->isEnabled());
  const std::string big = dir_.Write("big.mp3", "");
  // Only the size counts here: the empty file is stretched to one byte over the limit and refused,
  // then cut to exactly the limit and accepted, which pins the limit as inclusive.
  std::filesystem::resize_file(big, kMp3PlusTrackMaxBytes + 1);
  Choose(w, 1, big);
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"File too long.\r\n32 MB max length"});
  EXPECT_TRUE(w.TrackPaths[1].empty());
  std::filesystem::resize_file(big, kMp3PlusTrackMaxBytes);
  Choose(w, 1, big);
  EXPECT_TRUE(w.ButtonSave->isEnabled());
  // Answer 1 is Yes. The question names the file without its folder.
  box_.answer = 1;
  w.ButtonRemove_Click(0);
  EXPECT_EQ(box_.calls.back().text, "Remove\r\nmain.mp3");
  EXPECT_FALSE(w.ButtonSave->isEnabled());
  EXPECT_EQ(w.LabelTrack[0]->text(), "");
  EXPECT_EQ(files_.filters.front(), "Files MP3(*.mp3)|*.mp3");
  // 64 characters still show whole; 20 + 45 = 65 is one too many, so the b's give way to "... ".
  EXPECT_EQ(Mp3PlusTrackCaption(std::string(64, 'a')), QString(64, 'a'));
  EXPECT_EQ(Mp3PlusTrackCaption(std::string(20, 'b') + std::string(45, 'c')), "... " + QString(45, 'c'));
}

TEST_F(FormMp3PlusTest, CreatingProposesTheTitlesNameAndAskedNoLeavesTheOldFile) {
  FormMp3Plus w;
  Choose(w, 0, Mp3("main.mp3", 1));
  Choose(w, 1, Mp3("vocal.mp3", 1));
  // Slash and colon each become an underscore in the proposed name, while the space stays.
  w.TextTitle->setText("A/B: live");
  const std::string target = Paths().ExportedSongsPath + "/out.mp3";
  files_.save = target;
  tb::testing::PlayerFakes engine;
  engine.Register();
  std::vector<std::string> loads;
  w.LoadSong = [&](std::string& path) { loads.push_back(path); };
  w.ButtonSave_Click();
  EXPECT_EQ(files_.proposed, Paths().ExportedSongsPath + "/A_B_ live(MP3+).mp3");
  EXPECT_EQ(box_.Texts().back(), "File saved successfully.");
  EXPECT_EQ(loads, std::vector<std::string>{target});  // the new file takes the main track's lyrics
  EXPECT_FALSE(w.ButtonSave->isEnabled());
  const auto size = std::filesystem::file_size(target);
  EXPECT_GT(size, 1000u);

  w.TextTitle->setText("A");  // one character: the main track's name
  box_.answer = 2;            // No to the overwrite
  w.ButtonSave_Click();
  EXPECT_EQ(files_.proposed, Paths().ExportedSongsPath + "/main(MP3+).mp3");
  EXPECT_EQ(box_.Texts().back(), "File already exists, overwrite the file?");
  EXPECT_EQ(std::filesystem::file_size(target), size);
}

TEST_F(FormMp3PlusTest, TheWindowAsItOpens) {
  FormMp3Plus w;
  w.TextYear->setText("2026");
  // Set on the label itself, so TrackPaths stays empty and the picture needs no MP3 on disk.
  w.LabelTrack[0]->setText(Mp3PlusTrackCaption("/songs/backing/My Song.mp3"));
  w.show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "audio/view/testdata/form_mp3_plus.png", &why)) << why;
}

}  // namespace
}  // namespace tb
