/*
 * Checks the CD+G player by running packets through it and reading back colour indices, table
 * entries and frame pixels. Run executes packets at once with no clock, while Open puts them in a
 * file that RenderCdgToTime then plays by time. One test holds a long generated stream against
 * FFmpeg's decoder; the rest compare hand-made packets with worked values. Settings() is shared
 * between the tests, so SetUp restores the defaults before a test changes them.
 */
#include "karaoke/cdg_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "karaoke/cdg_test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"

namespace tb::karaoke {
namespace {

using testing::CdgWriter;

// FFmpeg's own CD+G decoder, fed one packet at a time; keeps the last picture it gave.
class FfmpegCdg {
 public:
  FfmpegCdg() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_CDGRAPHICS);
    ctx_.reset(avcodec_alloc_context3(codec));
    EXPECT_EQ(avcodec_open2(ctx_.get(), codec, nullptr), 0);
    packet_.reset(av_packet_alloc());
    frame_.reset(av_frame_alloc());
  }
  void Feed(const uint8_t* bytes) {
    // Each call gets a fresh 24-byte buffer; the unref after sending lets go of it, so the one
    // AVPacket can be used again.
    ASSERT_EQ(av_new_packet(packet_.get(), 24), 0);
    std::copy_n(bytes, 24, packet_->data);
    ASSERT_EQ(avcodec_send_packet(ctx_.get(), packet_.get()), 0);
    av_packet_unref(packet_.get());
    // Taking frames until none is ready leaves the decoder free to accept the next packet. Without
    // a new frame the earlier picture stays.
    while (avcodec_receive_frame(ctx_.get(), frame_.get()) == 0) {
      ASSERT_EQ(frame_->format, AV_PIX_FMT_PAL8);
      ASSERT_EQ(frame_->width, kCdgWidth);
      ASSERT_EQ(frame_->height, kCdgHeight);
      picture_.resize(size_t(kCdgWidth) * kCdgHeight);
      // PAL8 keeps its colours as 32-bit words in data[1]; the mask below drops alpha. Rows may be
      // padded, hence linesize instead of the width.
      const auto* palette = reinterpret_cast<const uint32_t*>(frame_->data[1]);
      for (int y = 0; y < kCdgHeight; ++y) {
        for (int x = 0; x < kCdgWidth; ++x) {
          picture_[size_t(y) * kCdgWidth + size_t(x)] = palette[frame_->data[0][y * frame_->linesize[0] + x]] & 0xFFFFFF;
        }
      }
    }
  }
  // 0xRRGGBB per pixel; empty before the first picture.
  const std::vector<uint32_t>& Picture() const { return picture_; }

 private:
  struct Free {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
    void operator()(AVPacket* p) const { av_packet_free(&p); }
    void operator()(AVFrame* f) const { av_frame_free(&f); }
  };
  std::unique_ptr<AVCodecContext, Free> ctx_;
  std::unique_ptr<AVPacket, Free> packet_;
  std::unique_ptr<AVFrame, Free> frame_;
  std::vector<uint32_t> picture_;
};

// x and y count in the frame, not the screen: with both offsets 0, screen row 84 is y = 100. The
// result is 0xRRGGBB, as FfmpegCdg gives it.
uint32_t FramePixel(const CdgPlayer& p, int x, int y) {
  const uint8_t* px = p.Frame().data() + (size_t(y) * kCdgWidth + size_t(x)) * 4;
  return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
}

class CdgPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tb::testing::UseDefaultSettings();
    Settings().Cdgscnline = false;
    player.CloseCdgFile();
    // Both halves of the table start black, so a coloured pixel comes from what the test loads.
    // The writer is a temporary, so its bytes must be read within this statement.
    for (int half = 0; half < 2; ++half) player.ExecuteCdgInstruction(CdgPacketAt(CdgWriter().ColourTable(half == 1, {}).Bytes().data()));
  }
  void TearDown() override { player.CloseCdgFile(); }
  void Open(const CdgWriter& w) { player.OpenCdgFile(dir.Write("song.cdg", w.Text())); }
  void Run(const CdgWriter& w) {
    for (size_t i = 0; i < w.Count(); ++i) player.ExecuteCdgInstruction(CdgPacketAt(w.Bytes().data() + 24 * i));
  }
  tb::testing::TempFolder dir{"tb_cdg"};
  CdgPlayer player;
};

TEST_F(CdgPlayerTest, PicturesMatchFfmpegsDecoderAtEveryTenMilliseconds) {
  Settings().CDGBorder = true;
  const CdgWriter w = testing::BusyCdg(20);
  Open(w);
  FfmpegCdg reference;
  size_t fed = 0;
  int mismatches = 0;
  // Three packets go to the reference for every 10 ms, so at t = 20 both sides have run 6. The
  // first differing pixel ends the loop, since a difference can carry over into later pictures.
  for (int32_t t = 10; fed + 3 <= w.Count() && mismatches == 0; t += 10) {
    for (int i = 0; i < 3; ++i, ++fed) reference.Feed(w.Bytes().data() + 24 * fed);
    player.RenderCdgToTime(t);
    const auto& want = reference.Picture();
    ASSERT_FALSE(want.empty());
    for (int y = 0; y < kCdgHeight && mismatches == 0; ++y) {
      for (int x = 0; x < kCdgWidth; ++x) {
        if (FramePixel(player, x, y + kCdgFrameTop) != want[size_t(y) * kCdgWidth + size_t(x)]) {
          ADD_FAILURE() << "at " << t << " ms, pixel " << x << "," << y << ": " << std::hex
                        << FramePixel(player, x, y + kCdgFrameTop) << " against " << want[size_t(y) * kCdgWidth + size_t(x)];
          ++mismatches;
          break;
        }
      }
    }
  }
  EXPECT_GT(fed, size_t{5000});
}

// Each packet XORs its own tile, so the tiles drawn count the packets run.
int TilesDrawn(const CdgPlayer& p) {
  // Reads the top left pixel of each tile, which the pattern {63} lights. A tile XORed twice
  // counts as 0 again.
  int n = 0;
  for (int t = 0; t < 50 * 18; ++t) n += p.ScreenIndex((t / 50) * 12, (t % 50) * 6) != 0;
  return n;
}

TEST_F(CdgPlayerTest, RendersRunThreePacketsPerTenMillisecondsRoundingHalvesToEven) {
  CdgWriter w;
  for (int t = 0; t < 60; ++t) w.Tile(0, 1, uint8_t(t / 50), uint8_t(t % 50), {63}, true);
  Open(w);
  struct Step {
    int32_t ms;
    int tiles;
    int32_t clock;
  };
  // A picture held back by an offset longer than the song has played waits at the start. 2.5
  // slices round to 2; 1.5 slices to 2 again, the clock then stands 5 ms ahead.
  for (const Step s : {Step{-900, 0, 0}, Step{-400, 0, 0}, Step{0, 0, 0}, Step{10, 3, 10}, Step{35, 9, 30}, Step{45, 15, 50}, Step{20, 15, 20}}) {
    // Each step starts from the clock the last one left: from 30, a render to 45 runs 2 slices, 6
    // packets, taking 9 tiles to 15. The final 20 lies behind the clock at 50, so it sets the
    // clock back and runs nothing.
    player.RenderCdgToTime(s.ms);
    EXPECT_EQ(TilesDrawn(player), s.tiles) << s.ms;
    EXPECT_EQ(player.RenderClockMs(), s.clock) << s.ms;
  }
  // After a rewind the next render runs every packet from the start up to its time.
  player.RewindCdg();
  // Packets 0 to 17 run onto the old picture, because a rewind does not clear the screen. The
  // render after this one runs the 42 packets left: 3 + 42 = 45.
  player.RenderCdgToTime(60);
  EXPECT_EQ(TilesDrawn(player), 3) << "tiles 0..14 XORed away, 15..17 drawn";
  player.RenderCdgToTime(100000);
  EXPECT_EQ(TilesDrawn(player), 45);
}

TEST_F(CdgPlayerTest, SkippedPacketsAndTileLimits) {
  struct Case {
    const char* what;
    CdgWriter packets;
    int row, column;
    uint8_t want;
  };
  // {63} paints a tile's first pixel row in the second colour and the rest in the first. Tile row
  // 17 starts at pixel row 204 and column 49 at pixel 294; row 18 would start at 216 and column 50
  // at 300, both outside.
  const Case cases[] = {
      {"preset with repeat", CdgWriter().MemoryPreset(4, 1), 100, 100, 0},
      {"preset", CdgWriter().MemoryPreset(4), 100, 100, 4},
      {"other command", CdgWriter().Packet(1, {4}, 8), 100, 100, 0},
      {"unknown instruction", CdgWriter().Packet(7, {4, 4}), 100, 100, 0},
      {"border while off", CdgWriter().BorderPreset(4), 0, 0, 0},
      {"last tile row", CdgWriter().Tile(0, 5, 17, 0, {63}), 204, 0, 5},
      {"tile row past the screen", CdgWriter().Tile(0, 5, 18, 0, {63}), 215, 0, 0},
      {"last tile column", CdgWriter().Tile(0, 5, 0, 49, {63}), 0, 294, 5},
      {"tile column past the screen", CdgWriter().Tile(0, 5, 0, 50, {63}), 0, 299, 0},
      {"leftmost pixel is the high bit", CdgWriter().Tile(2, 5, 0, 0, {0x20}), 0, 1, 2},
      {"XOR tile", CdgWriter().MemoryPreset(6).Tile(0, 3, 1, 1, {63}, true), 12, 6, 6 ^ 3},
  };
  for (const Case& c : cases) {
    Run(CdgWriter().MemoryPreset(0));
    Run(c.packets);
    EXPECT_EQ(player.ScreenIndex(c.row, c.column), c.want) << c.what;
  }
}

TEST_F(CdgPlayerTest, ScrollsMoveByTilesFillingOrWrapping) {
  // Rows 0..11 hold 1, rows 204..215 hold 2, the rest 0.
  const CdgWriter rows = [] {
    // The opening preset wipes whatever a scroll left, so every Run(rows) gives the same screen.
    CdgWriter w;
    w.MemoryPreset(0);
    for (uint8_t c = 0; c < 50; ++c) w.Tile(1, 1, 0, c, {}).Tile(2, 2, 17, c, {});
    return w;
  }();
  Run(rows);
  // The high half of h and v asks for a move of one tile: 0x10 is right or down, 0x20 left or up.
  // Here the 1s go to rows 12 to 23 and the 2s drop off the bottom.
  Run(CdgWriter().Scroll(true, 7, 0x00, 0x10));  // down, filled
  EXPECT_EQ(player.ScreenIndex(0, 10), 7);
  EXPECT_EQ(player.ScreenIndex(11, 10), 7);
  EXPECT_EQ(player.ScreenIndex(12, 10), 1);
  EXPECT_EQ(player.ScreenIndex(23, 10), 1);
  EXPECT_EQ(player.ScreenIndex(215, 10), 0);
  Run(rows);
  Run(CdgWriter().Scroll(false, 7, 0x00, 0x10));  // down, wrapped
  EXPECT_EQ(player.ScreenIndex(0, 10), 2);
  EXPECT_EQ(player.ScreenIndex(12, 10), 1);
  Run(rows);
  Run(CdgWriter().Scroll(false, 7, 0x20, 0x20));  // left and up, wrapped
  // Up by 12 rows: old row 12 is now row 0, the 2s stand in rows 192 to 203 and the 1s come round
  // to 204 to 215.
  EXPECT_EQ(player.ScreenIndex(0, 0), 0);
  EXPECT_EQ(player.ScreenIndex(203, 0), 2);
  EXPECT_EQ(player.ScreenIndex(215, 299), 1);
  Run(rows);
  Run(CdgWriter().Scroll(true, 7, 0x10, 0x00));  // right, filled
  EXPECT_EQ(player.ScreenIndex(0, 5), 7);
  EXPECT_EQ(player.ScreenIndex(0, 6), 1);
}

TEST_F(CdgPlayerTest, AScrollWithoutMoveOnlySetsTheOffsetsThatPlaceTheScreen) {
  // The low half of h and v is the offset, kept below a tile's size: 7 becomes 5 and 15 becomes
  // 11.
  Run(CdgWriter().ColourTable(false, {{{0, 0, 0}, {15, 0, 0}}}).MemoryPreset(1).Scroll(true, 0, 0x07, 0x0F));
  EXPECT_EQ(player.HOffset(), 5);
  EXPECT_EQ(player.VOffset(), 11);
  EXPECT_EQ(player.ScreenIndex(0, 0), 1);
  player.RenderCdgToTime(0);
  EXPECT_EQ(FramePixel(player, 5, 16 + 11), 0xFF0000u);
  EXPECT_EQ(FramePixel(player, 4, 16 + 11), 0u) << "left of the offset keeps what it held";
  EXPECT_EQ(FramePixel(player, 5, 16 + 10), 0u);
}

TEST_F(CdgPlayerTest, TheShownPictureFollowsTheColourTableAsItIsNow) {
  Run(CdgWriter().ColourTable(false, {{{0, 0, 0}, {15, 0, 0}}}).MemoryPreset(1));
  player.RenderCdgToTime(0);
  EXPECT_EQ(FramePixel(player, 10, 100), 0xFF0000u);
  // No index and no time changes here, only the table, yet the next render must show the new
  // colour.
  Run(CdgWriter().ColourTable(false, {{{0, 0, 0}, {0, 0, 15}}}));
  player.RenderCdgToTime(0);
  EXPECT_EQ(FramePixel(player, 10, 100), 0x0000FFu);
}

TEST_F(CdgPlayerTest, ColourBiasScanlinesAndCustomBackground) {
  struct Case {
    uint8_t bias, red;
    uint32_t want;
  };
  // The factor is the setting plus 7: 1 x 17 = 17 and 7 x 27 = 189, while 15 x 27 = 405 is limited
  // to 255. Red is an entry's low byte.
  for (const Case c : {Case{10, 15, 255}, Case{20, 15, 255}, Case{20, 7, 189}, Case{10, 1, 17}}) {
    Settings().CdgCl1 = c.bias;
    Run(CdgWriter().ColourTable(false, {{{c.red, 0, 0}}}));
    EXPECT_EQ(player.Colour(0), c.want) << int(c.bias) << " " << int(c.red);
  }
  tb::testing::UseDefaultSettings();
  Settings().CdgCl1 = Settings().CdgCl2 = 3;  // x 10
  Settings().CdgCl3 = 33;                      // x 40
  Settings().Cdgscnline = true;
  player.OpenCdgFile(dir.path() + "/none.cdg");
  Run(CdgWriter().ColourTable(false, {{{0, 0, 0}, {1, 10, 5}}}).MemoryPreset(1));
  player.RenderCdgToTime(0);
  EXPECT_EQ(player.Colour(1), 0xC8640Au);
  // Darkening takes 15 from each colour and stops at 0, so 10, 100, 200 become 0, 85, 185.
  EXPECT_EQ(FramePixel(player, 0, 16), uint32_t(0 << 16 | 85 << 8 | 185)) << "row 0 is darkened";
  EXPECT_EQ(FramePixel(player, 0, 17), uint32_t(10 << 16 | 100 << 8 | 200));

  const auto before = player.BackgroundRgb();
  Run(CdgWriter().ColourTable(true, {{{15, 15, 15}}}));
  EXPECT_EQ(player.BackgroundRgb(), before) << "no custom background, no change";
  Settings().CDGcustBK = true;
  // BGcl is laid out like a table entry, red lowest. With CDGcustBK on, loading the high half puts
  // it in entry 8 instead of the packet's colour.
  Settings().BGcl = 14 + 256 * 13 + 65536 * 12;
  Run(CdgWriter().ColourTable(true, {{{15, 15, 15}, {15, 15, 15}}}));
  EXPECT_EQ(player.Colour(8), uint32_t(Settings().BGcl));
  EXPECT_EQ(player.Colour(9), 0xFF9696u) << "blue 15 x 40 is limited to 255";
  EXPECT_EQ(player.BackgroundRgb(), (std::array<uint8_t, 3>{14, 13, 12}));
}

TEST_F(CdgPlayerTest, AMissingFileRendersNothingAndCloseBlanksTheFrame) {
  Run(CdgWriter().ColourTable(false, {{{0, 0, 0}, {15, 15, 15}}}));
  player.OpenCdgFile(dir.path() + "/missing.cdg");
  EXPECT_FALSE(player.IsOpen());
  player.RenderCdgToTime(5000);
  EXPECT_EQ(player.ScreenIndex(100, 100), 0);
  // A torn last packet is not read.
  const std::string torn = CdgWriter().MemoryPreset(1).Text() + std::string(10, '\x09');
  player.OpenCdgFile(dir.Write("torn.cdg", torn));
  player.RenderCdgToTime(1000);
  // White was loaded before both opens, so this also needs OpenCdgFile to keep the colour table.
  EXPECT_EQ(FramePixel(player, 0, 100), 0xFFFFFFu);
  player.CloseCdgFile();
  EXPECT_EQ(FramePixel(player, 0, 100), 0u);
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(CdgPlayerTest, OnlyARegularFileOpensAndNoMoreThanTheLongestDiscIsRead) {
  std::filesystem::create_directory(dir.path() + "/folder.cdg");
  // Opening a pipe to read normally waits for a writer, so a player that simply opened it would
  // hang here.
  ASSERT_EQ(::mkfifo((dir.path() + "/pipe.cdg").c_str(), 0600), 0);
  for (const char* name : {"/folder.cdg", "/pipe.cdg"}) {
    player.OpenCdgFile(dir.path() + name);
    EXPECT_FALSE(player.IsOpen()) << name;
  }
  // A memory preset in the disc's last packet runs; one past the disc is never read.
  const std::string path = dir.Write("long.cdg", "");
  std::filesystem::resize_file(path, uint64_t{1} << 30);
  {
    // Opening with in and out keeps the file's length. The first preset goes to byte 34,559,976,
    // the second to the 34,560,000 limit; the block's end flushes both before the player reads.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff(kLargestCdgBytes - kCdgPacketBytes));
    out << CdgWriter().MemoryPreset(1).Text() << CdgWriter().MemoryPreset(2).Text();
  }
  player.OpenCdgFile(path);
  ASSERT_TRUE(player.IsOpen());
  // 81 minutes is past the limit, so a packet kept beyond it would run and leave 2.
  player.RenderCdgToTime(81 * 60 * 1000);
  EXPECT_EQ(player.ScreenIndex(100, 100), 1);
}

}  // namespace
}  // namespace tb::karaoke
