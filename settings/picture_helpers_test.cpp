#include "settings/picture_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "settings/test_support.h"

namespace tb {
namespace {

using ::testing::ElementsAre;

class PictureHelpersTest : public testing::SettingsTest {
 protected:
  PictureHelpersTest() { PictureView().reset(); }
  ~PictureHelpersTest() override { PictureView().reset(); }

  // Left half red, right half blue; or with upright, top half red and bottom half blue.
  static QImage Halves(int w, int h, bool upright = false) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        image.setPixel(x, y, (upright ? y < h / 2 : x < w / 2) ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
  }
  static char Seen(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    if (c == qRgb(0, 0, 0)) return '.';
    if (qRed(c) > 200 && qBlue(c) < 60) return 'r';
    if (qBlue(c) > 200 && qRed(c) < 60) return 'b';
    return '?';
  }
  // What a row shows at the given columns, one letter each.
  static std::string Row(const QImage& image, int y, std::initializer_list<int> xs) {
    std::string seen;
    for (int x : xs) seen += Seen(image, x, y);
    return seen;
  }
  std::string File(const std::string& bytes) {
    const std::string path = docs.path() + "/search.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(PictureHelpersTest, AnEmptyPictureOrNoSizeChangesNothing) {
  QImage empty;
  EXPECT_FALSE(ResizePicture(empty, 100, 100, 0, 0));
  EXPECT_TRUE(empty.isNull());
  QImage picture = Halves(40, 30);
  const QImage before = picture;
  EXPECT_FALSE(ResizePicture(picture, 0, 100, 0, 0));
  EXPECT_FALSE(ResizePicture(picture, 100, 0, 0, 0));
  EXPECT_EQ(picture, before);
}

TEST_F(PictureHelpersTest, FittingKeepsTheAspectRatioUpToTheWidthAndCentresThePicture) {
  Settings().ImageCrop = 4;
  // 300 x 400 into 200 x 200: 150 wide from x 25.
  QImage tall = Halves(300, 400);
  ASSERT_TRUE(ResizePicture(tall, 200, 200, 0, 0));
  EXPECT_EQ(tall.size(), QSize(200, 200));
  EXPECT_EQ(Row(tall, 100, {24, 27, 97, 102, 172, 175}), ".rrbb.");
  // 400 x 300 would be 267 wide: it is drawn 200 wide from x 0, squeezed to the width.
  QImage wide = Halves(400, 300);
  ASSERT_TRUE(ResizePicture(wide, 200, 200, 0, 0));
  EXPECT_EQ(Row(wide, 100, {0, 97, 102, 199}), "rrbb");
  // The top offset is kept free above and below.
  QImage framed = Halves(300, 400);
  ASSERT_TRUE(ResizePicture(framed, 200, 200, 20, 0));
  EXPECT_EQ(Row(framed, 10, {100}), ".");
  EXPECT_EQ(Row(framed, 100, {35, 45, 155, 165}), ".rb.") << "160 high, so 120 wide from x 40";
  EXPECT_EQ(Row(framed, 190, {100}), ".");
}

TEST_F(PictureHelpersTest, OtherwiseThePictureIsStretchedFromItsOffsets) {
  Settings().ImageCrop = 1;
  QImage picture = Halves(40, 30);
  ASSERT_TRUE(ResizePicture(picture, 100, 50, 10, 20));
  EXPECT_EQ(Row(picture, 5, {50}), ".") << "above the top offset";
  EXPECT_EQ(Row(picture, 25, {18, 22, 57, 62, 99}), ".rrbb") << "from x 20 to the right edge";
  EXPECT_EQ(Row(picture, 45, {50}), ".") << "the offset is left free below too";
  // Offsets larger than the picture count as none.
  QImage whole = Halves(40, 30);
  ASSERT_TRUE(ResizePicture(whole, 100, 50, 60, 120));
  EXPECT_EQ(Row(whole, 1, {1, 98}), "rb");
}

TEST_F(PictureHelpersTest, APdfPageShowsWholeOrAsEitherHalfWithTheFoldMarked) {
  PictureView().PdfPageShown = true;
  Settings().ImageCrop = 1;  // a page is fitted whatever the crop
  Settings().Pdfmzoom = 0;
  QImage whole = Halves(100, 200, true);
  ASSERT_TRUE(ResizePicture(whole, 200, 100, 0, 0));
  EXPECT_EQ(Row(whole, 25, {70, 80, 120, 130}), ".rr.") << "50 wide from x 75";
  EXPECT_EQ(Row(whole, 75, {80, 120}), "bb");

  Settings().Pdfmzoom = 1;  // 55 % of the page, 91 wide from x 54
  QImage upper = Halves(100, 200, true);
  ASSERT_TRUE(ResizePicture(upper, 200, 100, 0, 0));
  EXPECT_EQ(Row(upper, 40, {50, 60, 140, 148}), ".rr.");
  EXPECT_EQ(Row(upper, 97, {100}), "b") << "the lower half begins below the fold";
  PictureView().PdfPageHalf = 1;
  QImage lower = Halves(100, 200, true);
  ASSERT_TRUE(ResizePicture(lower, 200, 100, 0, 0));
  EXPECT_EQ(Row(lower, 3, {100}), "r");
  EXPECT_EQ(Row(lower, 50, {100}), "b");
  bool foldMarked = false;
  for (int y = 5; y < 15; ++y)
    for (int x = 60; x < 140; ++x) foldMarked |= Seen(lower, x, y) == '?';
  EXPECT_TRUE(foldMarked) << "a grey dotted line across the middle of the page";

  Settings().Pdfmzoom = 2;
  QImage none = Halves(100, 200, true);
  ASSERT_TRUE(ResizePicture(none, 200, 100, 0, 0));
  EXPECT_EQ(Row(none, 50, {0, 100, 199}), "...") << "no zoom of that number draws nothing";
}

TEST_F(PictureHelpersTest, PictureBitsAreBlueGreenRedAndOneMoreByte) {
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(1, 2, 3));
  const std::vector<uint8_t> bits = GetPictureBits(picture);
  ASSERT_EQ(bits.size(), 16u);
  EXPECT_THAT(std::vector<uint8_t>(bits.begin(), bits.begin() + 3), ElementsAre(0, 0, 255));
  EXPECT_THAT(std::vector<uint8_t>(bits.begin() + 4, bits.begin() + 7), ElementsAre(0, 255, 0));
  EXPECT_THAT(std::vector<uint8_t>(bits.begin() + 8, bits.begin() + 11), ElementsAre(255, 0, 0));
  EXPECT_THAT(std::vector<uint8_t>(bits.begin() + 12, bits.begin() + 15), ElementsAre(3, 2, 1));
}

TEST_F(PictureHelpersTest, FindTextInFileCountsBytesFromOneWithinTheWindow) {
  const std::string path = File(std::string("abc<TB5SYNCT>x\0y<TB5SYNCT>caf\xE9", 30));
  struct Case {
    std::string text;
    int32_t start;
    int64_t maxBytes;
    int32_t found;
  };
  for (const Case& c : {
           Case{"abc", 1, 0, 1},              // at the very start
           Case{"<TB5SYNCT>", 1, 0, 4},       // the first one
           Case{"<TB5SYNCT>", 5, 0, 17},      // from a later start, past a zero byte
           Case{"<TB5SYNCT>", 5, 25, 0},      // the second one ends past the window
           Case{"<TB5SYNCT>", 5, 26, 17},     // and inside this one
           Case{"<tb5synct>", 1, 0, 0},       // case counts
           Case{"café", 1, 0, 27},            // the bytes are Windows-1252 characters
           Case{"caf\xC5\x93", 1, 0, 0},      // "cafœ": no such byte there
           Case{"x\u4e2d", 1, 0, 0},          // a character 1252 lacks is never found
           Case{"abc", 40, 0, 0},             // a start past the end
           Case{"abc", 0, 0, 0},              // a start before the first byte
           Case{"", 1, 0, 0},
       }) {
    EXPECT_EQ(FindTextInFile(path, c.text, c.start, c.maxBytes), c.found)
        << c.text << " from " << c.start << " in " << c.maxBytes;
  }
  EXPECT_THAT(box.Texts(), ElementsAre());
}

TEST_F(PictureHelpersTest, AFileShorterThanAskedIsSearchedWithoutAMessage) {
  const std::string path = File("0123456789<TB5CHORD>");
  EXPECT_EQ(FindTextInFile(path, "<TB5CHORD>", 1, 1000000), 11);
  // The 100 MB bound is on what would be read, not on what was asked for.
  EXPECT_EQ(FindTextInFile(path, "<TB5CHORD>", 1, 500000000), 11);
  EXPECT_THAT(box.Texts(), ElementsAre()) << "nothing short was read: the file is all there was";
}

TEST_F(PictureHelpersTest, AMissingOrEmptyFileOrAHugeWindowIsNotSearched) {
  EXPECT_EQ(FindTextInFile(docs.path() + "/none.bin", "a", 1, 0), 0);
  EXPECT_EQ(FindTextInFile(File(""), "a", 1, 0), 0);
  const std::string huge = docs.path() + "/huge.bin";
  {
    std::ofstream out(huge, std::ios::binary);
    out << "needle";
  }
  std::filesystem::resize_file(huge, 100001000);  // sparse: the window would be 100 MB
  EXPECT_EQ(FindTextInFile(huge, "needle", 1, 0), 0);
  EXPECT_EQ(FindTextInFile(huge, "needle", 1, 100000999), 1) << "just below the bound";
  EXPECT_THAT(box.Texts(), ElementsAre());
}

}  // namespace
}  // namespace tb
