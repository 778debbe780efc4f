#include "karaoke/karaoke_surface.h"

#include "karaoke/karaoke_test_support.h"

namespace tb {
namespace {

class SurfaceAhead : public testing::KaraokeTest {};
class SurfacePicture : public testing::KaraokeTest {};

// An image made ahead, before the surface knew its ground, shows that ground once a resize
// takes it, as an image the resize made itself does; one of another size leaves no trace.
TEST_F(SurfaceAhead, AResizeShowsTheGroundWhateverTheImageMadeAhead) {
  KaraokeSurface& surface = MainKaraokeSurface();
  struct Case {
    QSize ahead, resized;
  };
  int32_t ground = 0x00336699;
  for (const Case& c : {Case{{1024, 600}, {1024, 600}}, Case{{1024, 600}, {800, 500}}}) {
    surface.Resize(c.ahead.width(), c.ahead.height());
    surface.MakeImageAhead(c.ahead.width(), c.ahead.height());
    surface.SetBackColor(++ground);
    surface.Resize(c.resized.width(), c.resized.height());
    ASSERT_EQ(surface.Image().size(), c.resized);
    EXPECT_EQ(testing::CountPixels(surface.Image(), surface.Image().rect(), ground), c.resized.width() * c.resized.height())
        << c.resized.width();
  }
}


// A surface showing its picture alone holds the picture's pixels once; a text drawn over it
// leaves the picture whole, and erasing the text shows the picture again.
TEST_F(SurfacePicture, ShownAloneIsKeptOnceAndTextLeavesItWhole) {
  KaraokeSurface& surface = MainKaraokeSurface();
  const int32_t picture = 0x00204080, ground = 0x00000000, text = 0x00FFFFFF;
  surface.SetBackColor(ground);
  surface.Resize(400, 200);
  QImage behind(400, 200, QImage::Format_RGB32);
  behind.fill(forms::Bgr(uint32_t(picture)));
  surface.SetBackgroundPicture(behind);
  behind = QImage();
  surface.RedrawRect({0, 0, 400, 200});
  EXPECT_FALSE(surface.Image().isDetached());
  const int all = 400 * 200;
  EXPECT_EQ(testing::CountPixels(surface.Image(), surface.Image().rect(), picture), all);

  surface.SetForeColor(text);
  surface.TextOut(10, 10, std::string("WWWW"));
  EXPECT_GT(testing::CountPixels(surface.Image(), surface.Image().rect(), text), 0);
  surface.RedrawRect({0, 0, 400, 150});
  EXPECT_EQ(testing::CountPixels(surface.Image(), surface.Image().rect(), picture), all);
}

}  // namespace
}  // namespace tb
