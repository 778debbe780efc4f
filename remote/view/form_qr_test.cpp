/*
 * Checks the QR window from the text to the saved file, and the choice between the service's
 * picture and the one drawn locally. The fixture puts its own file dialog and message box in place
 * of the real ones, so a test sets the answers before it calls the export. The read-back runs the
 * external zbarimg tool, and the window's look is compared with a stored picture.
 */
#include "remote/view/form_qr.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "platform/net/local_test_server.h"
#include "platform/os/process.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// Answers the save dialog with chosen, where an empty value means the user cancelled, and keeps
// the filter it was given.
class SaveTo : public FileDialogView {
 public:
  std::optional<std::string> chosen;
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string& filter) override {
    this->filter = filter;
    return chosen;
  }
  std::string filter;
};

// What zbarimg reads in a picture file.
std::string ReadQr(const std::string& path) {
  os::ConsoleProcess zbar;
  // Without the tool this text comes back, which matches no page address, so the comparison fails
  // and shows why.
  if (zbar.Start({"zbarimg", "--quiet", "--raw", path}).error != 0) return "(no zbarimg)";
  std::string out;
  char buffer[512];
  size_t got = 0;
  while (zbar.Read(buffer, sizeof buffer, &got, 20000) == os::ConsoleProcess::ReadStatus::Data) out.append(buffer, got);
  zbar.WaitForExit(20000);
  // The tool's own notices come first on the same output: the code is the last line.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
}

class FormQrTest : public ::testing::Test {
 protected:
  FormQr* Open(const std::string& text) {
    auto* form = new FormQr;
    // The windows vector owns the form; deletion on close would free it a second time.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->Initialize(text);
    windows.emplace_back(form);
    return form;
  }
  tb::testing::TempFolder folder;
  tb::testing::RecordingDialogBox box;
  SaveTo dialog;
  // Declared after dialog, so the registration ends before the object it points to is destroyed.
  InterfaceSlot<FileDialogView>::Scoped registered = FileDialogSlot.Register(&dialog);
  std::vector<std::unique_ptr<FormQr>> windows;
};

const char kPage[] = "https://vendor.example/webmonitor/12362-AB";

TEST_F(FormQrTest, TheExportedPictureReadsBackAsThePageAddress) {
  FormQr* form = Open(kPage);
  std::string why;
  EXPECT_TRUE(tb::testing::MatchesReference(form->grab().toImage(), "remote/view/testdata/form_qr.png", &why)) << why;
  dialog.chosen = folder.Path("My_QR.bmp");
  form->CmdQrExport_Click();
  EXPECT_EQ(dialog.filter, "Image Bitmap  (*.bmp)|*.bmp");
  EXPECT_EQ(ReadQr(*dialog.chosen), kPage);
  // An existing file is overwritten only on Yes; Cancel writes nothing.
  folder.Write("kept.bmp", "old");
  dialog.chosen = folder.Path("kept.bmp");
  // Yes is answer 1, so 2 makes the export return before it writes.
  box.answer = 2;
  form->CmdQrExport_Click();
  EXPECT_EQ(folder.Read("kept.bmp"), "old");
  EXPECT_EQ(box.calls.back().text, "File already exists, overwrite the file?");
  dialog.chosen.reset();
  form->CmdQrExport_Click();
  // Still the one question from before: with no path chosen, the export returns ahead of the check
  // for an existing file.
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(FormQrTest, TheServicesPictureIsUsedOnlyWhenItIsOne) {
  net::testing::LocalTestServer service;
  std::string reply;
  service.server.Get("/get_qr", [&](const httplib::Request&, httplib::Response& res) {
    // The type says PNG for every reply, so acceptance rests on the bytes alone.
    res.set_content(reply, "image/png");
  });
  service.Start();
  Settings().OnlineAddresses.VendorInfoHost = service.Url("");
  QImage red(120, 120, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  red.save(&buffer, "PNG");
  struct Case {
    std::string reply;
    bool fromService;
  } cases[] = {
      {png.toStdString(), true},
      {"<html>not a picture</html>", false},
      {std::string(2 * 1024 * 1024, 'x'), false},
  };
  for (const Case& c : cases) {
    reply = c.reply;
    const QImage got = QrPicture("a b&c \xc3\xa8");
    // The local code is black and white, so red can come only from the service. The 2 MiB reply is
    // over the 1 MiB limit.
    EXPECT_EQ(got.pixelColor(60, 60) == QColor(Qt::red), c.fromService);
    EXPECT_FALSE(got.isNull());
  }
  EXPECT_EQ(service.Targets().back(), "/get_qr?link=a%20b%26c%20%C3%A8");
  // Few bytes as a PNG, but 4000 pixels wide against the limit of 2048, so the local code is used.
  QImage huge(4000, 10, QImage::Format_RGB32);
  huge.fill(Qt::red);
  png.clear();
  // Closed so that the next save opens the buffer afresh and writes from its beginning.
  buffer.close();
  huge.save(&buffer, "PNG");
  reply = png.toStdString();
  EXPECT_NE(QrPicture("x").pixelColor(0, 0), QColor(Qt::red));
}

}  // namespace
}  // namespace tb
