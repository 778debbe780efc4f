#include "editor/view/loc_image_w.h"

#include <gmock/gmock.h>

#include <QImage>

#include <filesystem>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "settings/test_support.h"
#include "songdb/song_locators.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Returns the preset answer at each opening until a test changes it; left unset, it acts like a
// cancelled dialog. Saving is always cancelled.
class ChosenFile : public FileDialogView {
 public:
  std::optional<std::string> answer;
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return answer; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return {}; }
};

class LocImageWTest : public testing::SettingsTest {
 protected:
  LocImageWTest() {
    // The preview of a text row is loaded from res/text.gif under the program folder, so the
    // temporary program folder needs a copy. The directory comes first because copy_file does not
    // create it.
    std::filesystem::create_directories(program.Path("res"));
    std::filesystem::copy_file(std::string(TB_SOURCE_DIR) + "/res/text.gif", program.Path("res/text.gif"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    picture.save(QString::fromStdString(jpg), "JPG");
  }
  std::string File() const { return LocatorImagesFile(7); }
  // The capital ending also checks that the kind of a file is found regardless of case.
  const std::string jpg = docs.Path("cover.JPG");
  ChosenFile dialog;
  // Declared after dialog and so destroyed before it, which keeps the slot from outliving the
  // object it points to.
  InterfaceSlot<FileDialogView>::Scoped dialogSlot{FileDialogSlot, &dialog};
};

TEST_F(LocImageWTest, RowsFromTheFileWithTheirPreviews) {
  // Each line holds the path, an empty text, the key shift and two zeros. The rtf file does not
  // exist, yet its row has a preview, because text rows show the stock image.
  testing::WriteBytes(File(), "\"" + jpg + "\",\"\",2,0,0\r\n\"/notes/verse.rtf\",\"\",0,0,0\r\n"
                              "\"/music/take.mp3\",\"\",-6,0,0\r\n");
  LocImageW w(7);
  EXPECT_EQ(w.windowTitle(), "Markers - Details");
  EXPECT_EQ(w.lblfile->text(), "File : ../STORE/7.locimg");
  EXPECT_FALSE(w.ImageLocImg[0]->pixmap().isNull());
  EXPECT_FALSE(w.ImageLocImg[1]->pixmap().isNull());
  EXPECT_EQ(w.labelPerc[2]->text(), "/music/take.mp3");
  EXPECT_TRUE(w.ImageLocImg[2]->pixmap().isNull()) << "no picture for a kind it cannot show";
  EXPECT_EQ(w.labelTonalita[2]->text(), "-6");
  w.labelPerc[0]->setText("/pictures/cover.JPG");  // the same picture wherever the test runs
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), "editor/view/testdata/loc_image_w.png", &why)) << why;
}

TEST_F(LocImageWTest, ShiftsChoicesAndSaving) {
  LocImageW w(7);
  // Eight steps up from 0 stop at 6, and fourteen steps down on the next row stop at -6.
  for (int k = 0; k < 8; ++k) w.CmdToneP[3]->PerformClick();
  EXPECT_EQ(w.labelTonalita[3]->text(), "6");
  for (int k = 0; k < 14; ++k) w.CmdToneM[4]->PerformClick();
  EXPECT_EQ(w.labelTonalita[4]->text(), "-6");

  // A picture one byte past 32 MiB is refused before it is loaded.
  const std::string big = docs.Path("huge.bmp");
  testing::WriteBytes(big, "");
  std::filesystem::resize_file(big, 33554433);
  dialog.answer = big;
  w.ChooseLocatorImage(3);
  EXPECT_THAT(box.Texts(), Contains("Image file too large! "));
  EXPECT_EQ(w.labelPerc[3]->text(), "");
  dialog.answer = jpg;
  w.ChooseLocatorImage(3);
  EXPECT_EQ(w.labelPerc[3]->text().toStdString(), jpg);
  dialog.answer = "/music/take.mp3";
  w.ChooseLocatorImage(3);
  EXPECT_EQ(w.labelPerc[3]->text().toStdString(), jpg) << "the dialog offers no other kinds";

  // Removing the file keeps the shift.
  box.answer = 1;
  w.CmdDeleteImg[3]->PerformClick();
  EXPECT_EQ(w.labelPerc[3]->text(), "");
  EXPECT_EQ(w.labelTonalita[3]->text(), "6");
  dialog.answer = jpg;
  w.ChooseLocatorImage(3);

  w.show();
  w.CommandSave->PerformClick();
  EXPECT_FALSE(w.isVisible());
  EXPECT_THAT(box.Texts(), Contains("Markers - Details saved"));
  const std::string text = testing::ReadBytes(File());
  // All ten rows are written, empty ones included. The lines compared next are those of rows 2, 3
  // and 4, which shows that path and shift stay with their own row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_THAT(text, HasSubstr("\"\",\"\",0,0,0\r\n\"" + jpg + "\",\"\",6,0,0\r\n\"\",\"\",-6,0,0\r\n"));
}

TEST_F(LocImageWTest, DeletingTheFileAsksFirst) {
  testing::WriteBytes(File(), "\"/a.txt\",\"\",1,0,0\r\n");
  // The refusal has to come first: it leaves the file in place for the second round, which then
  // deletes it. The dialog closes both times.
  for (int answer : {2, 1}) {
    LocImageW w(7);
    w.show();
    box.answer = answer;
    w.CmdDeleteAll->PerformClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(std::filesystem::exists(File()), answer == 2) << answer;
  }
}

}  // namespace
}  // namespace tb
