/*
 * Drives MatchesReference through a missing reference, a near match, one wrong pixel and a wrong
 * size, watching when the picture it got is written beside the reference and when it is removed.
 */
#include "cmake/reference_image.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tb::testing {
namespace {

QImage Square(QRgb colour) {
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

TEST(ReferenceImage, MatchesWithinToleranceAndWritesWhatItGotOnAMismatch) {
  QTemporaryDir dir;
  const std::string reference = dir.filePath("square.png").toStdString();
  const QString actual = dir.filePath("square.actual.png");
  std::string why;
  EXPECT_FALSE(MatchesReference(Square(qRgb(10, 20, 30)), reference, &why)) << "no reference yet";
  EXPECT_TRUE(QFile::exists(actual));
  ASSERT_TRUE(Square(qRgb(10, 20, 30)).save(QString::fromStdString(reference)));

  // Each channel is off by 4, which the default tolerance accepts.
  EXPECT_TRUE(MatchesReference(Square(qRgb(14, 24, 34)), reference, &why)) << why;
  EXPECT_FALSE(QFile::exists(actual)) << "a match removes the old picture got";

  QImage oneOff = Square(qRgb(10, 20, 30));
  // One pixel of 200, with red off by 190, is enough to fail when the last argument is 0.0.
  oneOff.setPixel(3, 3, qRgb(200, 20, 30));
  EXPECT_FALSE(MatchesReference(oneOff, reference, &why, 16, 0.0));
  EXPECT_TRUE(QFile::exists(actual));
  EXPECT_FALSE(MatchesReference(Square(qRgb(10, 20, 30)).scaled(10, 10), reference, &why));
}

}  // namespace
}  // namespace tb::testing
