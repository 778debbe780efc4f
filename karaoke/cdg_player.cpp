#include "karaoke/cdg_player.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/fuzz_coverage.h"
#include "karaoke/cdg_double_size.h"
#include "karaoke/cdg_frame_pipe.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb::karaoke {
namespace {

constexpr uint8_t kTvGraphics = 9;
enum Instruction : uint8_t {
  kMemoryPreset = 1,
  kBorderPreset = 2,
  kTileNormal = 6,
  kScrollPreset = 20,
  kScrollCopy = 24,
  kTransparentColour = 28,
  kColourTableLow = 30,
  kColourTableHigh = 31,
  kTileXor = 38,
};
constexpr int kTileWidth = 6;
constexpr int kTileHeight = 12;
constexpr int kTileColumns = kCdgWidth / kTileWidth;
constexpr uint8_t kScanlineDarkening = 15;

uint8_t Red(uint32_t c) { return uint8_t(c & 0xFF); }
uint8_t Green(uint32_t c) { return uint8_t((c >> 8) & 0xFF); }
uint8_t Blue(uint32_t c) { return uint8_t((c >> 16) & 0xFF); }

uint32_t Scaled(int component, uint8_t bias) { return uint32_t(std::min(component * (bias + 7), 255)); }

// The table as three planes of 16 bytes: blue, green, red.
using ColourPlanes = std::array<uint8_t, 48>;

#if defined(__x86_64__)
// Sixteen cells at a time through the planes into blue, green, red, 0 pixels; the cells it
// did not reach (fewer than 16 at the end) are left to the caller. Gives how many it did.
TB_NO_FUZZ_COVERAGE __attribute__((target("ssse3"))) int CellsToPixelsSsse3(const uint8_t* cells, int count, const ColourPlanes& planes,
                                                        uint8_t* out) {
  const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes.data()));
  const __m128i green = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes.data() + 16));
  const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes.data() + 32));
  const __m128i low = _mm_set1_epi8(15), zero = _mm_setzero_si128();
  int c = 0;
  for (; c + 16 <= count; c += 16) {
    const __m128i k = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + c)), low);
    const __m128i b = _mm_shuffle_epi8(blue, k), g = _mm_shuffle_epi8(green, k), r = _mm_shuffle_epi8(red, k);
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i rLow = _mm_unpacklo_epi8(r, zero), rHigh = _mm_unpackhi_epi8(r, zero);
    __m128i* to = reinterpret_cast<__m128i*>(out + size_t(c) * 4);
    _mm_storeu_si128(to, _mm_unpacklo_epi16(bgLow, rLow));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bgLow, rLow));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bgHigh, rHigh));
    _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bgHigh, rHigh));
  }
  return c;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

CdgPacket CdgPacketAt(const uint8_t* bytes) {
  CdgPacket p;
  p.command = bytes[0] & 63;
  p.instruction = bytes[1] & 63;
  std::copy(bytes + 4, bytes + 20, p.data.begin());
  return p;
}

int CdgPlayer::ShownWidth() const { return doubled_ ? 2 * kCdgWidth : kCdgWidth; }
int CdgPlayer::ShownHeight() const { return doubled_ ? 2 * kCdgFrameHeight : kCdgFrameHeight; }

void CdgPlayer::OpenCdgFile(const std::string& path) {
  const ProgramSettings& s = Settings();
  normalSizeScanlines_ = s.Cdgscnline && !s.cdgX2;
  ResetCdgScreen();  // also draws the next frame whole
  file_.clear();
  readAt_ = 0;
  os::InputFile in(path);
  open_ = in.ok();
  if (open_) {
    // No song is longer than a whole disc: what lies past it is never played.
    file_.resize(size_t(std::min<int64_t>(in.size(), int64_t{kLargestCdgBytes})));
    in.stream().read(reinterpret_cast<char*>(file_.data()), std::streamsize(file_.size()));
    file_.resize(size_t(in.stream().gcount()));
  }
  RenderCdgToTime(0);
}

void CdgPlayer::CloseCdgFile() {
  std::fill(frame_.begin(), frame_.end(), uint8_t{0});
  ClearChanges();
  ++frameNumber_;
  file_.clear();
  file_.shrink_to_fit();
  readAt_ = 0;
  open_ = false;
}

void CdgPlayer::RewindCdg() {
  readAt_ = 0;
  RenderCdgToTime(0);
}

void CdgPlayer::ResetCdgScreen() {
  std::fill(screen_.begin(), screen_.end(), uint8_t{0});
  allChanged_ = true;
  clockMs_ = 0;
  hOffset_ = vOffset_ = 0;
  RenderCdgToTime(0);
}

bool CdgPlayer::ReadCdgPacket(CdgPacket& packet) {
  if (!open_ || readAt_ > file_.size() || file_.size() - readAt_ < kCdgPacketBytes) return false;
  packet = CdgPacketAt(file_.data() + readAt_);
  readAt_ += kCdgPacketBytes;
  return true;
}

void CdgPlayer::RenderCdgToTime(int32_t timeMs) {
  // A render runs to its end before the next one starts.
  if (rendering_) return;
  rendering_ = true;
  // Half a slice rounds to the even neighbour, so the clock may stand 5 ms either side. A
  // time before the song's start (a position less than the offset) holds the clock at the
  // start: taken back below it, the packets would then run ahead of their time by as much.
  timeMs = std::max(timeMs, int32_t{0});
  const auto slices = static_cast<int64_t>(std::nearbyint((double(timeMs) - double(clockMs_)) / 10.0));
  clockMs_ = static_cast<int32_t>(clockMs_ + slices * 10);
  CdgPacket packet;
  for (int64_t i = 0; i < slices * 3 && ReadCdgPacket(packet); ++i) ExecuteCdgInstruction(packet);
  if (allChanged_ || tilesChanged_) {
    ComposeFrame();
    ++frameNumber_;
  }
  ClearChanges();
  const ProgramSettings& s = Settings();
  if (!s.oldcdgmode) WriteCdgFramePipe(frame_, kCdgWidth, kCdgFrameHeight);
  doubled_ = s.cdgX2;
  if (doubled_) {
    UpscaleCdgFrame(frame_, shown_, backgroundRgb_, s.cdgAnim, s.Cdgscnline);
    ++frameNumber_;
  }
  rendering_ = false;
}

void CdgPlayer::ComposeFrame() {
  // The screen holds colour indices: a frame shows it through the table as it is now.
  std::array<uint32_t, 16> odd{}, even{};
  ColourPlanes oddPlanes{}, evenPlanes{};
  for (size_t k = 0; k < 16; ++k) {
    const uint32_t c = table_[k];
    std::array<uint8_t, 4> bgr{Blue(c), Green(c), Red(c), 0};
    std::memcpy(&odd[k], bgr.data(), 4);
    for (size_t b = 0; b < 3; ++b) oddPlanes[16 * b + k] = bgr[b];
    if (normalSizeScanlines_) {
      for (size_t b = 0; b < 3; ++b) bgr[b] = uint8_t(std::max(0, bgr[b] - kScanlineDarkening));
    }
    std::memcpy(&even[k], bgr.data(), 4);
    for (size_t b = 0; b < 3; ++b) evenPlanes[16 * b + k] = bgr[b];
  }
#if defined(__x86_64__)
  const bool wide = HasSsse3();
#else
  const bool wide = false;
#endif
  // Without the wide path, two neighbouring cells at once, the left one in the low half as
  // the frame lies in memory.
  static_assert(std::endian::native == std::endian::little);
  std::array<uint64_t, 256> oddPairs{}, evenPairs{};
  if (!wide) {
    for (size_t i = 0; i < 256; ++i) {
      oddPairs[i] = odd[i & 15] | uint64_t{odd[i >> 4]} << 32;
      evenPairs[i] = even[i & 15] | uint64_t{even[i >> 4]} << 32;
    }
  }
  // Screen cells [r0, r1) x [c0, c1) into the frame at the offsets, clipped at its edges.
  const auto draw = [&](int r0, int r1, int c0, int c1) {
    c1 = std::min(c1, kCdgWidth - hOffset_);
    r1 = std::min(r1, kCdgFrameHeight - kCdgFrameTop - vOffset_);
    for (int r = r0; r < r1; ++r) {
      const bool evenRow = r % 2 == 0;
      const auto& colours = evenRow ? even : odd;
      const auto& pairs = evenRow ? evenPairs : oddPairs;
      const uint8_t* cells = screen_.data() + size_t(r) * kCdgWidth;
      uint8_t* out = frame_.data() + (size_t(r + vOffset_ + kCdgFrameTop) * kCdgWidth + size_t(hOffset_)) * 4;
      int c = c0;
#if defined(__x86_64__)
      if (wide) c += CellsToPixelsSsse3(cells + c, c1 - c, evenRow ? evenPlanes : oddPlanes, out + size_t(c) * 4);
#endif
      if (!wide) {
        for (; c + 1 < c1; c += 2)
          std::memcpy(out + size_t(c) * 4, &pairs[(cells[c] & 15) | (cells[c + 1] & 15) << 4], 8);
      }
      for (; c < c1; ++c) std::memcpy(out + size_t(c) * 4, &colours[cells[c] & 15], 4);
    }
  };
  if (allChanged_) {
    draw(0, kCdgHeight, 0, kCdgWidth);
    return;
  }
  for (size_t t = 0; t < tileChanged_.size(); ++t) {
    if (!tileChanged_[t]) continue;
    const int top = int(t / kTileColumns) * kTileHeight, left = int(t % kTileColumns) * kTileWidth;
    draw(top, top + kTileHeight, left, left + kTileWidth);
  }
}

void CdgPlayer::ClearChanges() {
  if (tilesChanged_) tileChanged_.fill(false);
  allChanged_ = tilesChanged_ = false;
}

void CdgPlayer::ExecuteCdgInstruction(const CdgPacket& p) {
  if ((p.command & 63) != kTvGraphics) return;
  const auto& d = p.data;
  const uint8_t instruction = p.instruction & 63;
  // A tile changes its own cells; the others mark the whole frame, and only when they change
  // the screen, its offsets or its colours, so that a frame is composed only when it differs.
  switch (instruction) {
    case kMemoryPreset:
      if ((d[1] & 15) == 0) {
        std::fill(screen_.begin(), screen_.end(), uint8_t(d[0] & 15));
        allChanged_ = true;
      }
      break;
    case kBorderPreset:
      if (Settings().CDGBorder) {
        allChanged_ = true;
        const uint8_t colour = d[0] & 15;
        for (int r = 0; r < kCdgHeight; ++r) {
          uint8_t* row = screen_.data() + size_t(r) * kCdgWidth;
          const bool band = r < kTileHeight || r >= kCdgHeight - kTileHeight;
          for (int c = 0; c < kCdgWidth; ++c) {
            if (band || c < kTileWidth || c >= kCdgWidth - kTileWidth) row[c] = colour;
          }
        }
      }
      break;
    case kTileNormal: TileBlock(p, false); break;
    case kTileXor: TileBlock(p, true); break;
    case kScrollPreset: Scroll(p, true); break;
    case kScrollCopy: Scroll(p, false); break;
    case kTransparentColour: break;  // the picture has no see-through colour
    case kColourTableLow: LoadColourTable(p, 0); break;
    case kColourTableHigh: LoadColourTable(p, 1); break;
    default: break;
  }
}

void CdgPlayer::TileBlock(const CdgPacket& p, bool exclusiveOr) {
  const auto& d = p.data;
  const uint8_t c0 = d[0] & 15, c1 = d[1] & 15;
  const int top = (d[2] & 31) * kTileHeight, left = (d[3] & 63) * kTileWidth;
  if (top > kCdgHeight - kTileHeight || left > kCdgWidth - kTileWidth) return;
  tileChanged_[size_t(top / kTileHeight * kTileColumns + left / kTileWidth)] = true;
  tilesChanged_ = true;
  for (int i = 0; i < kTileHeight; ++i) {
    const int bits = d[size_t(4 + i)] & 63;
    uint8_t* cell = screen_.data() + size_t(top + i) * kCdgWidth + size_t(left);
    for (int j = 0; j < kTileWidth; ++j) {
      const uint8_t k = ((bits >> (5 - j)) & 1) ? c1 : c0;
      cell[j] = exclusiveOr ? uint8_t(cell[j] ^ k) : k;
    }
  }
}

void CdgPlayer::Scroll(const CdgPacket& p, bool fill) {
  const auto& d = p.data;
  const uint8_t colour = d[0] & 15;
  const int h = d[1] & 63, v = d[2] & 63;
  const int hOffset = std::min(h & 7, kTileWidth - 1), vOffset = std::min(v & 15, kTileHeight - 1);
  if (hOffset != hOffset_ || vOffset != vOffset_) allChanged_ = true;
  hOffset_ = hOffset;
  vOffset_ = vOffset;
  const int dx = (h >> 4) == 1 ? kTileWidth : (h >> 4) == 2 ? -kTileWidth : 0;
  const int dy = (v >> 4) == 1 ? kTileHeight : (v >> 4) == 2 ? -kTileHeight : 0;
  if (dx == 0 && dy == 0) return;
  allChanged_ = true;
  std::vector<uint8_t>& moved = scratch_;
  moved.resize(screen_.size());
  // Row r goes to row r + dy and column c to c + dx, both wrapping round.
  const size_t shift = size_t((dx + kCdgWidth) % kCdgWidth);
  for (int r = 0; r < kCdgHeight; ++r) {
    const uint8_t* from = screen_.data() + size_t(r) * kCdgWidth;
    uint8_t* to = moved.data() + size_t((r + dy + kCdgHeight) % kCdgHeight) * kCdgWidth;
    std::copy(from, from + kCdgWidth - shift, to + shift);
    std::copy(from + kCdgWidth - shift, from + kCdgWidth, to);
  }
  if (fill) {
    for (int r = 0; r < kCdgHeight; ++r) {
      uint8_t* row = moved.data() + size_t(r) * kCdgWidth;
      if ((dy > 0 && r < dy) || (dy < 0 && r >= kCdgHeight + dy)) {
        std::fill(row, row + kCdgWidth, colour);
      } else if (dx > 0) {
        std::fill(row, row + dx, colour);
      } else if (dx < 0) {
        std::fill(row + kCdgWidth + dx, row + kCdgWidth, colour);
      }
    }
  }
  screen_.swap(moved);
}

void CdgPlayer::LoadColourTable(const CdgPacket& p, int half) {
  const ProgramSettings& s = Settings();
  const auto& d = p.data;
  const std::array<uint32_t, 16> before = table_;
  for (size_t i = 0; i < 8; ++i) {
    const int hi = d[2 * i], lo = d[2 * i + 1];
    const int red = (hi & 63) >> 2, green = ((hi & 3) << 2) | ((lo & 63) >> 4), blue = lo & 15;
    table_[size_t(8 * half) + i] = Scaled(red, s.CdgCl1) | Scaled(green, s.CdgCl2) << 8 | Scaled(blue, s.CdgCl3) << 16;
  }
  if (s.CDGcustBK) {
    const auto bg = uint32_t(s.BGcl) & 0xFFFFFF;
    table_[size_t(8 * half)] = bg;
    backgroundRgb_ = {Red(bg), Green(bg), Blue(bg)};
  }
  if (table_ != before) allChanged_ = true;
}

CdgPlayer& CdgFile() {
  static CdgPlayer player;
  return player;
}

}  // namespace tb::karaoke
