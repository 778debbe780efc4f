#include "karaoke/karaoke_surface.h"

#include "karaoke/karaoke_test_support.h"

namespace tb {
namespace {

class SurfaceAhead : public testing::KaraokeTest {};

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

}  // namespace
}  // namespace tb
