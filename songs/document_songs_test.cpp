#include "songs/document_songs.h"

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "core/numbered_kinds.h"
#include "core/remote_display_flags.h"
#include "settings/program_settings.h"
#include "songs/pdf_pages.h"
#include "songs/songs_events.h"
#include "songs/songs_test_support.h"

namespace tb::testing {
namespace {

using L = midi::Caption;

class DocumentSongsTest : public SongLoadTest {
 protected:
  std::string Pdf(const std::string& name, int pages) { return dir.Write(name, PdfBytes(pages)); }
  // Pages through the shown PDF as the keys do.
  std::string Step(int step) {
    int32_t page = 1;
    LoadPdfSong("", page, step, false, "");
    return Shown();
  }
  std::string Shown() {
    std::string s = std::to_string(DocumentSongs().PdfDocument.CurrentPage);
    if (Settings().Pdfmzoom == 1) s += PictureView().PdfPageHalf == 1 ? "B" : "A";
    return s;
  }
};

TEST_F(DocumentSongsTest, APdfPageShowsAsThePopplerRendererDrawsIt) {
  if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "pdftoppm is missing";
  const std::string pdf = Pdf("Charts.pdf", 3);
  EXPECT_EQ(GetPdfPageCount(pdf), 3);
  Settings().Pdfmzoom = 0;
  Settings().PdfRenderDpi = 150;  // the console's resolution reaches the renderer
  int32_t page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  page = 2;
  LoadPdfSong("", page, 0, false, "");
  EXPECT_EQ(Kind(), kDocumentSong);
  ASSERT_FALSE(window.pictures.empty());
  EXPECT_EQ(window.pictures.back(), PdfPagePicturePath());
  EXPECT_EQ(window.margins.back(), 200);
  EXPECT_EQ(window.notices.back(), "Page 2/3");

  const std::string reference = dir.Path("poppler");
  ASSERT_EQ(std::system(("pdftoppm -r 150 -f 2 -l 2 -singlefile -png '" + pdf + "' '" + reference + "'").c_str()), 0);
  const QImage want = QImage(QString::fromStdString(reference + ".png")).convertToFormat(QImage::Format_RGB32);
  const QImage got = QImage(QString::fromStdString(PdfPagePicturePath())).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(got.isNull());
  ASSERT_EQ(got.size(), want.size());
  // Two renderers and a JPEG: the pixels agree but for the edges of the shapes.
  int differing = 0;
  for (int y = 0; y < got.height(); ++y) {
    for (int x = 0; x < got.width(); ++x) {
      const QColor a = got.pixelColor(x, y), b = want.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) > 40 || std::abs(a.green() - b.green()) > 40 || std::abs(a.blue() - b.blue()) > 40) {
        ++differing;
      }
    }
  }
  EXPECT_LT(differing, got.width() * got.height() / 100);
}

TEST_F(DocumentSongsTest, HalfPagesRunThroughThePdfAndARefusedStepChangesNothing) {
  const std::string pdf = Pdf("three.pdf", 3);
  Settings().Pdfmzoom = 1;
  int32_t page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  EXPECT_EQ(Shown(), "1A");
  std::vector<std::string> forward;
  for (int i = 0; i < 5; ++i) forward.push_back(Step(+1));
  EXPECT_EQ(forward, (std::vector<std::string>{"1B", "2A", "2B", "3A", "3B"}));
  const size_t shownPictures = window.pictures.size();
  EXPECT_EQ(Step(+1), "3B");  // page 4 is refused
  EXPECT_EQ(window.pictures.size(), shownPictures);
  EXPECT_EQ(window.notices.back(), "Page 3/3 B");
  EXPECT_EQ(Step(-1), "3A");
  EXPECT_EQ(DocumentSongs().CurrentMediaFile, pdf);  // paging keeps the song's file

  Settings().Pdfmzoom = 0;
  page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  EXPECT_EQ(Step(-1), "1");  // nothing before page 1
}

TEST_F(DocumentSongsTest, TheHalfArgumentSetsTheView) {
  const std::string pdf = Pdf("five.pdf", 6);
  int32_t page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  page = 5;
  LoadPdfSong("", page, 0, true, "b");
  EXPECT_EQ(Settings().Pdfmzoom, 1);
  EXPECT_EQ(Shown(), "5B");
  LoadPdfSong("", page, 0, true, "f");
  EXPECT_EQ(Settings().Pdfmzoom, 0);
  EXPECT_EQ(Shown(), "5");
}

TEST_F(DocumentSongsTest, AnUnreadablePageCountLeavesOnlyPageOne) {
  const std::string pdf = dir.Write("broken.pdf", "%PDF-1.4\nnothing here\n");
  EXPECT_EQ(GetPdfPageCount(pdf), -1);
  int32_t page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"File error|Not supported file"}));
  page = 2;
  LoadPdfSong("", page, 0, false, "");
  EXPECT_EQ(page, -1);  // written back as the page count
  EXPECT_EQ(DocumentSongs().PdfDocument.CurrentPage, 1);
}

TEST_F(DocumentSongsTest, APdfThatHangsGhostscriptIsToldAndTheProgramGoesOn) {
  // Ghostscript runs PostScript whatever the file is named: this one loops for good.
  const std::string endless = dir.Write("endless.pdf", "%!PS\n{ 1 pop } loop\n");
  SetPdfRenderTimeLimit(std::chrono::milliseconds(1500));
  int32_t page = 1;
  LoadPdfSong(endless, page, 0, false, "");
  SetPdfRenderTimeLimit(std::chrono::seconds(20));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"File error|Not supported file"}));
  EXPECT_FALSE(PictureView().PdfPageShown);
  const std::string pdf = Pdf("next.pdf", 2);
  page = 1;
  LoadPdfSong(pdf, page, 0, false, "");
  EXPECT_EQ(DocumentSongs().PdfPageCount, 2);
  EXPECT_TRUE(PictureView().PdfPageShown);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(PdfPageCount, TheNumberTheRendererPrinted) {
  struct Case { const char* answer; int32_t count; };
  for (const Case& c : {Case{"3\n", 3}, Case{"  12 \r\n", 12}, Case{"", -1}, Case{"0\n", -1},
                        Case{"Error: /undefined in runpdfbegin", -1}, Case{"99999999999", -1}, Case{"-4", 4}})
    EXPECT_EQ(PdfPageCountOf(c.answer), c.count) << c.answer;
}

// A page that would come out smaller than its area is rendered again at the resolution that
// fills it; the renderer's limit holds.
TEST(PdfPageResolution, RaisedOnlyUntilThePageFillsItsArea) {
  struct Case { int32_t dpi, height, minHeight, want; };
  for (const Case& c : {Case{150, 1754, 1000, 150}, Case{72, 300, 600, 144}, Case{72, 300, 601, 145},
                        Case{32, 264, 0, 32}, Case{600, 100, 1000, 900}, Case{100, 0, 500, 100}})
    EXPECT_EQ(PdfDpiForHeight(c.dpi, c.height, c.minHeight), c.want) << c.dpi << " " << c.height << " " << c.minHeight;
}

TEST_F(DocumentSongsTest, AMissingDocumentIsToldAndChangesNothing) {
  CurrentSongSlot().File = "/s/playing.mid";
  LoadTextSong(dir.Path("gone.txt"));
  LoadImageSong(dir.Path("gone.jpg"));
  int32_t page = 1;
  LoadPdfSong(dir.Path("gone.pdf"), page, 0, false, "");
  ASSERT_EQ(window.notices.size(), 3u);
  EXPECT_EQ(window.notices[0], "Not found. -" + dir.Path("gone.txt"));
  EXPECT_EQ(CurrentSongSlot().File, "/s/playing.mid");
}

TEST_F(DocumentSongsTest, APictureSongIsTheBackground) {
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string path = dir.Path("Stage.jpg");
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  LoadImageSong(path);
  EXPECT_EQ(Kind(), kDocumentSong);
  EXPECT_EQ(window.captions[L::LabelTitle], "Stage");
  EXPECT_EQ(window.captions[L::LblTempo], "N/A");
  EXPECT_EQ(DocumentSongs().SongPicturePath, path);
  EXPECT_TRUE(DocumentSongs().SongPictureShown);
  EXPECT_TRUE(RemoteDisplay().pictureNew);
  EXPECT_EQ(window.pictures, (std::vector<std::string>{path}));
  EXPECT_EQ(AudioState().SongLengthMs, 99999999);
}

// A text song outside the database starts without the picture of the song before it.
TEST_F(DocumentSongsTest, ADocumentLoadClearsThePreviousPicture) {
  DocumentSongs().SongPicturePath = dir.Write("old.jpg", "x");
  DocumentSongs().SongPictureShown = true;
  LoadTextSong(dir.Write("Lyrics.txt", "la la"));
  EXPECT_EQ(DocumentSongs().SongPicturePath, "");
  EXPECT_TRUE(window.pictures.empty());
  EXPECT_GE(window.pictureClears, 1);
  EXPECT_EQ(Kind(), kDocumentSong);
}

// A document has no time: the length, the clock and the time left of the song before go.
TEST_F(DocumentSongsTest, ADocumentShowsNoTimeOfTheSongBefore) {
  std::map<songs::Caption, std::string> times;
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::CaptionChanged, &context,
                   [&times](songs::Caption c, const std::string& text) { times[c] = text; });
  const std::vector<std::function<void()>> loads = {
      [this] { LoadTextSong(dir.Write("Words.txt", "la la")); },
      [this] {
        int32_t page = 1;
        LoadPdfSong(Pdf("Sheet.pdf", 1), page, 0, false, "");
      }};
  for (size_t i = 0; i < loads.size(); ++i) {
    times = {{songs::Caption::labelTime, "00:41"}, {songs::Caption::LabelCountDown, "-04:11"}};
    window.captions[L::TotMillsc] = "04:52";
    loads[i]();
    EXPECT_EQ(times[songs::Caption::labelTime], "00:00") << i;
    EXPECT_EQ(times[songs::Caption::LabelCountDown], "00:00") << i;
    EXPECT_EQ(window.captions[L::TotMillsc], "00:00") << i;
  }
}

TEST_F(DocumentSongsTest, ALinkedTextGoesToTheNotepad) {
  std::vector<std::pair<std::string, int32_t>> shown;
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::NotepadShown, &context,
                   [&shown](const std::string& text, int32_t size) { shown.emplace_back(text, size); });
  Settings().nfsze = 14;
  ShowTextInNotepad(dir.Path("none.txt"));
  ShowTextInNotepad(dir.Write("notes.txt", "Capo 2"));
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, int32_t>>{{"Capo 2", 14}}));
}

TEST_F(DocumentSongsTest, TheBackgroundFollowsTheMixerAndThePictureMode) {
  QImage picture(20, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const std::string path = dir.Path("b.bmp");
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  DocumentSongs().SongPicturePath = path;
  SetMainBackground(false);
  EXPECT_TRUE(window.pictures.empty());  // not shown: nothing to do
  Ui().FrameMixerVisible = true;
  SetMainBackground(true);
  Ui().FrameMixerVisible = false;
  SetMainBackground(true);
  EXPECT_EQ(window.margins, (std::vector<int>{251, 0}));
  Settings().MediaImgMode = 3;
  SetMainBackground(true);
  EXPECT_EQ(window.pictures.size(), 2u);
  EXPECT_EQ(window.pictureClears, 1);
}

}  // namespace
}  // namespace tb::testing
