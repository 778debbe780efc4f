/*
 * Drives the songbook window in both modes against a small MIDI song, with fake file dialogs and a
 * recording message box in place of real ones. The fixture sets the global settings, song and
 * title before each test, because the window reads them while it is constructed. Tests then call
 * the click handlers directly and check settings, preview text, saved bytes and recorded boxes.
 */
#include "karaoke/view/rtf_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <mutex>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "karaoke/songbook.h"
#include "midi/lyric_chord_state.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/fake_file_dialogs.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {


class RtfFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().ChrdTransposition = false;
    // Apply saves the options, so the path has to lead into the temporary folder.
    Paths().OptionsFilePath = tmp_.Path("options.ini");
    fakes_.Register();
    Ui().LabelTitleCaption = "Volare";
    hooks_.interpreter = [] { return std::string("Modugno"); };
    // Reads chosen_ at the time of the call, so a test can change the answer between clicks; an
    // empty value plays a cancelled dialog.
    hooks_.chooseColour = [this](int32_t) { return chosen_; };
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kMidiSong;
    Lyrics().LyricsFromTextEvents = false;
    // Events are written from index 1. Seven texts fill 1 to 7, p ends at 8, and EventCount
    // becomes 7.
    int32_t p = 1;
    for (const char* text : {"Vo", "%C", "la", "re\r", "%Am", "oh ", "oh"}) {
      SongEvent& e = Song().SongEventList[size_t(p++)];
      // 0xFF with type 5 is MIDI's lyric meta event. Texts starting with "%" are the chords, each
      // placed before the syllable it belongs to.
      e.EventStatus = 0xFF;
      e.EventData1 = 5;
      e.sTesto = text;
    }
    Song().EventCount = p - 1;
  }
  std::unique_ptr<RTF_Form> Open(bool optionMode) {
    auto form = std::make_unique<RTF_Form>(optionMode, hooks_);
    form->show();
    // Lets the zero timer from showEvent fire, so Form_Activate has run before a test goes on.
    QApplication::processEvents();
    return form;
  }
  void ExpectPicture(QWidget& w, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "karaoke/view/testdata/" + name + ".png", &why)) << why;
  }
  testing::TempFolder tmp_;
  testing::PlayerFakes fakes_;
  testing::RecordingDialogBox box_;
  testing::FakeFileDialogs dialogs_;
  RtfFormHooks hooks_;
  std::optional<int32_t> chosen_;
};

TEST_F(RtfFormTest, SettingsModeEditsTheColoursAndApplyClosesAfterSaving) {
  auto form = Open(true);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Songbook Options"));
  for (QWidget* hidden : {static_cast<QWidget*>(form->RTF1), static_cast<QWidget*>(form->CmdSaveRtf),
                          static_cast<QWidget*>(form->ComboSep)}) {
    EXPECT_TRUE(hidden->isHidden());
  }
  EXPECT_FALSE(form->ShapeCho[3]->isHidden() || form->ShapeCho[4]->isHidden());
  EXPECT_EQ(form->LabelFile[6]->text(), QStringLiteral("Filling"));
  ExpectPicture(*form, "rtf_form_options");
  chosen_.reset();  // a cancelled dialog keeps the swatch
  form->CommandCD_Click(3);
  chosen_ = 0x00FF00;
  form->CommandCD_Click(4);
  form->ComboSize->setText(QStringLiteral("16"));
  // Has to be attached before Apply, which emits the signal during the call.
  QSignalSpy unloaded(form.get(), &RTF_Form::Unloaded);
  form->cmd_regen_Click();
  EXPECT_EQ(unloaded.count(), 1);
  // The cancelled choice for swatch 3 leaves the default, while the next line shows the colour
  // picked for swatch 4.
  EXPECT_EQ(Settings().SongbookColors[3], 0x0000DE);
  EXPECT_EQ(Settings().rtfb, 0x00FF00);
  EXPECT_EQ(Settings().rtfs, 16);
  EXPECT_NE(testing::ReadBytes(Paths().OptionsFilePath).find("rtfs"), std::string::npos);
}

TEST_F(RtfFormTest, ExportModeShowsTheSongbookAndApplyRegenerates) {
  auto form = Open(false);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Generate Songbook (lyrics and chords) : Volare"));
  const QString shown = form->RTF1->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Volare (Modugno)"))) << shown.toStdString();
  // The title contains "Volare" as well, so the searches start behind the heading to find the
  // lyric line.
  const int body = shown.indexOf(QStringLiteral("(Modugno)"));
  // "lare" is four characters long, so Am stands four columns after C: the letter and three
  // spaces. A smaller position means the chords come above the words.
  EXPECT_LT(shown.indexOf(QStringLiteral("C   Am "), body), shown.indexOf(QStringLiteral("Volare"), body));
  ExpectPicture(*form, "rtf_form_songbook");
  form->ComboOrientation->setListIndex(1);
  form->cmd_regen_Click();
  const QString below = form->RTF1->toPlainText();
  EXPECT_GT(below.indexOf(QStringLiteral("C   Am "), body), below.indexOf(QStringLiteral("Volare"), body));
  EXPECT_EQ(Settings().rtfo, 1);
}

TEST_F(RtfFormTest, ASongThatIsNeitherMidiNorAudioClosesTheWindow) {
  Song().SongKind = kVideoSong;
  // Built by hand instead of through Open, because the spy must be listening before the window is
  // shown and closes itself.
  auto form = std::make_unique<RTF_Form>(false, hooks_);
  QSignalSpy unloaded(form.get(), &RTF_Form::Unloaded);
  form->show();
  // The refusal is noted in the constructor but carried out from a timer, so the event loop has to
  // run for a while.
  ASSERT_TRUE(QTest::qWaitFor([&] { return unloaded.count() == 1; }, 5000));
  EXPECT_EQ(box_.Texts(), std::vector<std::string>{"* - Invalid file"});
}

TEST_F(RtfFormTest, SongbookFilesAreWrittenWholeAndOnlyOverAFileAfterYes) {
  auto form = Open(false);
  dialogs_.chosen = tmp_.Path("volare.cpm");
  form->SaveSongbookFile(2);
  // The saved file has a line end after the text, which the expected value adds.
  EXPECT_EQ(testing::ReadBytes(*dialogs_.chosen), Songbook().ChordProText + "\r\n");
  EXPECT_EQ(dialogs_.filters.back(), "File CHORDPRO  (*.pro)|*.pro|File CPM(*.cpm)|*.cpm|");
  EXPECT_EQ(box_.calls.back().text, "File saved successfully.");
  // Any answer but 1 counts as no. The file from the first save still exists, so the next save
  // must ask.
  box_.answer = 2;
  const size_t boxes = box_.calls.size();
  dialogs_.chosen = tmp_.Path("volare.cpm");
  // Makes the preview differ from the file, so an overwrite despite the refusal would show in the
  // bytes.
  form->RTF1->setPlainText(QStringLiteral("changed"));
  form->SaveSongbookFile(1);
  EXPECT_EQ(box_.calls.size(), boxes + 1);  // the question only
  EXPECT_EQ(testing::ReadBytes(*dialogs_.chosen), Songbook().ChordProText + "\r\n");
  box_.answer = 1;
  dialogs_.chosen = tmp_.Path("volare.rtf");
  form->SaveSongbookFile(1);
  // rfind with position 0 matches only at the start, so this checks the RTF signature.
  EXPECT_EQ(testing::ReadBytes(*dialogs_.chosen).rfind("{\\rtf1", 0), 0u);
  // A cancelled file dialog ends the save at once, without any message.
  dialogs_.chosen.reset();
  const size_t before = box_.calls.size();
  form->SaveSongbookFile(1);
  EXPECT_EQ(box_.calls.size(), before);
}

}  // namespace
}  // namespace tb
