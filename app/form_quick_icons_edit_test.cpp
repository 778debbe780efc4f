/*
 * Drives the quick icons editor through its public controls and checks the shared table, the saved
 * file, the bank files and the drawn window. The fixture stands in for the colour, file and
 * message dialogs, so each test sets an answer first, acts, and then reads what was asked or
 * stored.
 */
#include "app/form_quick_icons_edit.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <cstdlib>

#include "app/mainw/mainw_test_support.h"
#include "cmake/reference_image.h"
#include "controls/u_combo_box.h"
#include "settings/quick_icons.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// Starts each test from selection 0 and a loaded table, and empties the table afterwards, since
// both outlive the window.
class QuickIconsEditor : public testing::SettingsTest {
 protected:
  QuickIconsEditor() {
    FormQuickIconsEdit::SelectedIcon = 0;
    LoadQuickIcons();
  }
  ~QuickIconsEditor() override { QuickIconTable().fill({}); }

  FormQuickIconsEdit* Open() {
    auto* w = new FormQuickIconsEdit([this] { ++saved; });
    // A default QColor is invalid, so until a test sets colour the dialog counts as closed without
    // a choice.
    w->ChooseColour = [this](const QColor&) { return colour; };
    return w;
  }
  int saved = 0;
  QColor colour;
  testing::RecordingDialogBox box;
  testing::ChosenFileDialog files;
  // Declared after files, so it is destroyed first and the slot does not outlast the object it
  // points to.
  InterfaceSlot<FileDialogView>::Scoped filesRegistration{FileDialogSlot, &files};
};

TEST_F(QuickIconsEditor, EditsGoToTheSelectedRecordAndSelectingKeepsCaptions) {
  FormQuickIconsEdit* w = Open();
  EXPECT_EQ(w->LabelSel->text(), "1");
  // The list calls command 0 "Performance mode"; the shorter caption shows that opening the editor
  // did not rename the record.
  EXPECT_EQ(w->TextDesc->text(), "Performance");
  EXPECT_EQ(w->ComboFunction->ListCount(), 31);
  // The window is not shown in this test, so visibility is asked relative to it; isVisible would
  // be false in any case.
  EXPECT_FALSE(w->TextLong->isVisibleTo(w));

  w->ShowQuickIconSelection(3);  // its command differs from what the list showed: the caption stays
  EXPECT_EQ(QuickIconTable()[3].caption, FixedLengthText("Tamboro AI audio processor", 32));
  w->ComboFunction->setListIndex(18);  // the user's choice names the caption and shows the folder
  EXPECT_EQ(QuickIconTable()[3].function, 18);
  EXPECT_EQ(w->TextDesc->text(), "Open Folder");
  EXPECT_TRUE(w->TextLong->isVisibleTo(w));
  w->TextLong->setText("/home/me/songs");
  w->TextDesc->setText("My songs");
  EXPECT_EQ(QuickIconTable()[3].caption, FixedLengthText("My songs", 32));
  EXPECT_EQ(QuickIconTable()[3].argument, "/home/me/songs");

  w->TextTag[5]->setText("LONGER");
  // setText does not raise editingFinished, so the signal is sent by hand.
  emit w->TextTag[5]->editingFinished();
  EXPECT_EQ(QuickIconTable()[5].code, "LON");
  w->TextTag[6]->setText("X");
  emit w->TextTag[6]->editingFinished();
  EXPECT_EQ(QuickIconTable()[6].code, "X  ");

  colour = QColor(10, 20, 30);
  w->ImageColor_Click(7);
  // 10 + 5120 + 1966080 = 1971210, with red in the lowest byte.
  EXPECT_EQ(QuickIconTable()[7].colour, 10 + 256 * 20 + 65536 * 30);
  colour = QColor();  // closed without a choice
  w->ImageColor_Click(7);
  EXPECT_EQ(QuickIconTable()[7].colour, 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(FormQuickIconsEdit::SelectedIcon, 7);

  QPointer<FormQuickIconsEdit> alive(w);
  w->OK_save_Click();
  EXPECT_EQ(saved, 1);
  // The deletion after closing needs the event loop to run; the QPointer turns null once it has
  // happened.
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
  // Emptied first, so that the values checked next can only come from the file.
  QuickIconTable().fill({});
  LoadQuickIcons();
  EXPECT_EQ(QuickIconTable()[3].argument, "/home/me/songs");
  EXPECT_EQ(QuickIconTable()[5].code, "LON");

  FormQuickIconsEdit* again = Open();  // the selection is kept from one opening to the next
  EXPECT_EQ(again->LabelSel->text(), "8");
  box.answer = 1;
  again->ButtonReset_Click();
  EXPECT_EQ(box.calls.back().text, "Reset 'QUICK ICONS' ?");
  EXPECT_EQ(QuickIconTable()[5].code, "BKT");
  again->Exit_Click();
}

TEST_F(QuickIconsEditor, BanksExportImportAndRefuseDamage) {
  testing::TempFolder folder;
  FormQuickIconsEdit* w = Open();
  QuickIconTable()[2].code = "ZZZ";
  files.chosen = folder.Path("set.tqb");
  w->vbkExport_Click();
  EXPECT_EQ(files.filter, "Tamboro QuickIcon Bank  (*.tqb)|*.tqb");
  // cmp exits with 0 only when the files are equal byte for byte: the exported bank has the same
  // form as the program's own file.
  EXPECT_EQ(std::system(("cmp -s '" + folder.Path("set.tqb") + "' '" + QuickIconsPath() + "'").c_str()), 0);

  // An existing file: overwritten only on Yes.
  QuickIconTable()[2].code = "YYY";
  box.answer = 2;
  w->vbkExport_Click();
  EXPECT_EQ(box.Texts().back(), "File already exists, overwrite the file?");
  QuickIconTable()[2].code = "ZZZ";

  SetDefaultQuickIcons();
  w->vbkimport_Click();
  // Also proves the refused overwrite: had it gone through, the bank would now hold "YYY".
  EXPECT_EQ(QuickIconTable()[2].code, "ZZZ");
  EXPECT_EQ(w->TextTag[2]->text(), "ZZZ");
  EXPECT_EQ(box.Texts().back(), "Quick Icons loaded");

  const std::string before = testing::ReadBytes(QuickIconsPath());
  // Cuts a valid file to its first 300 bytes to get a damaged bank.
  testing::WriteBytes(folder.Path("bad.tqb"), before.substr(0, 300));
  files.chosen = folder.Path("bad.tqb");
  w->vbkimport_Click();
  // rfind with position 0 tests for the prefix alone, as the reason after it may vary.
  EXPECT_EQ(box.Texts().back().rfind("File not loaded error: ", 0), 0u) << box.Texts().back();
  EXPECT_EQ(testing::ReadBytes(QuickIconsPath()), before);
  EXPECT_EQ(QuickIconTable()[2].code, "ZZZ");

  // No chosen file stands for a cancelled dialog. Import answers that with a message, export with
  // none.
  files.chosen.reset();
  w->vbkimport_Click();
  EXPECT_EQ(box.Texts().back(), "* - Invalid file");
  const size_t asked = box.calls.size();
  w->vbkExport_Click();  // a cancelled export says nothing
  EXPECT_EQ(box.calls.size(), asked);
  w->Exit_Click();
}

TEST_F(QuickIconsEditor, DrawnEditorMatchesItsPicture) {
  FormQuickIconsEdit* w = Open();
  // Selects the third row, so the picture covers a marked swatch away from the starting position.
  w->ShowQuickIconSelection(2);
  w->show();
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "app/testdata/quick_icons_editor.png", &why)) << why;
  w->Exit_Click();
}

}  // namespace
}  // namespace tb
