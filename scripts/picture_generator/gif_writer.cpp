/*
 * Turns an image into the bytes of a one-frame GIF. Pixels are first flattened over the matte or
 * marked transparent, and the flattened colours are counted; if they fit the colour table they are
 * kept exactly, otherwise median cut picks a palette and each colour goes to its nearest entry.
 * The palette indexes are then packed as LZW codes and written between the header blocks and the
 * trailer. The palette must be final before the indexes are made, since its size sets the code
 * width.
 */
#include "scripts/picture_generator/gif_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace tb::pictures {
namespace {

// Codes are at most 12 bits wide, so 4095 is the last one.
constexpr int kMaxCodes = 4096;

struct Swatch {
  QRgb colour;
  int count;
};

int Channel(QRgb c, int channel) {
  return channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
}

// Median cut: the box whose widest channel spans most is split at its pixel median
// until there are maxColours boxes; each box gives its pixel-weighted mean colour.
std::vector<QRgb> MedianCut(std::vector<Swatch> swatches, size_t maxColours) {
  // A half-open range of swatches. The boxes never overlap, so sorting inside one leaves the
  // others valid.
  struct Box {
    size_t begin, end;
    int channel, span;
  };
  auto measure = [&swatches](size_t begin, size_t end) {
    // The span starts at -1 so that even a box of one colour, with span 0, gets a channel; on a
    // tie the earlier channel stays.
    Box box{begin, end, 0, -1};
    for (int ch = 0; ch < 3; ++ch) {
      int lo = 255, hi = 0;
      for (size_t i = begin; i < end; ++i) {
        lo = std::min(lo, Channel(swatches[i].colour, ch));
        hi = std::max(hi, Channel(swatches[i].colour, ch));
      }
      if (hi - lo > box.span) {
        box.span = hi - lo;
        box.channel = ch;
      }
    }
    return box;
  };
  std::vector<Box> boxes{measure(0, swatches.size())};
  while (boxes.size() < maxColours) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      // A box with a single swatch cannot be split and ranks as -1. If such a box still comes out
      // widest, no box can be split and the loop ends with fewer colours.
      return (a.end - a.begin > 1 ? a.span : -1) < (b.end - b.begin > 1 ? b.span : -1);
    });
    if (widest->end - widest->begin < 2) break;
    // A copy, because the split overwrites *widest with the left half and push_back may then move
    // the vector's storage.
    const Box box = *widest;
    std::sort(swatches.begin() + long(box.begin), swatches.begin() + long(box.end),
              [ch = box.channel](const Swatch& a, const Swatch& b) {
                return Channel(a.colour, ch) < Channel(b.colour, ch);
              });
    long total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += swatches[i].count;
    // Both halves keep at least one swatch: split starts past the first and stops before the last.
    // With counts 5, 1, 1 the first swatch alone holds half of the 7 pixels and split stays at 1;
    // with 1, 1, 1, 1 it moves on to 2.
    size_t split = box.begin + 1;
    for (long seen = 0; split < box.end - 1; ++split) {
      seen += swatches[split - 1].count;
      if (2 * seen >= total) break;
    }
    *widest = measure(box.begin, split);
    boxes.push_back(measure(split, box.end));
  }
  std::vector<QRgb> palette;
  for (const Box& box : boxes) {
    double r = 0, g = 0, b = 0, n = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      const Swatch& s = swatches[i];
      r += qRed(s.colour) * double(s.count);
      g += qGreen(s.colour) * double(s.count);
      b += qBlue(s.colour) * double(s.count);
      n += s.count;
    }
    palette.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5)));
  }
  return palette;
}

// Squared distance in RGB, which orders the entries as the true distance would. On a tie the first
// entry wins.
int Nearest(const std::vector<QRgb>& palette, QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = qRed(c) - qRed(palette[i]);
    const long dg = qGreen(c) - qGreen(palette[i]);
    const long db = qBlue(c) - qBlue(palette[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

// Codes of variable width, least significant bit first, in sub-blocks of at most 255 bytes.
class CodeStream {
 public:
  // Fewer than 8 bits are left over from the call before, so with a 12-bit code at most 19 are
  // held and the 32-bit buffer cannot overflow.
  void Put(int code, int width) {
    bits_ |= uint32_t(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(char(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  // To be called after the last Put, as it fills up the unfinished byte with zero bits. Codes 4
  // and 5 at 3 bits give 4 | 5 << 3 = 0x2C, and so the blocks 01 2C 00, the last being the empty
  // end block.
  QByteArray Blocks() {
    if (count_ > 0) bytes_.push_back(char(bits_ & 0xFF));
    bits_ = 0;
    count_ = 0;
    QByteArray out;
    for (qsizetype at = 0; at < bytes_.size(); at += 255) {
      const qsizetype n = std::min<qsizetype>(255, bytes_.size() - at);
      out.append(char(n));
      out.append(bytes_.mid(at, n));
    }
    out.append('\0');
    return out;
  }

 private:
  QByteArray bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

QByteArray Lzw(const std::vector<uint8_t>& indexes, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  CodeStream out;
  std::unordered_map<uint32_t, int> table;
  int next = end + 1;
  int width = minCodeSize + 1;
  out.Put(clear, width);
  if (indexes.empty()) {
    out.Put(end, width);
    return out.Blocks();
  }
  int prefix = indexes.front();
  for (size_t i = 1; i < indexes.size(); ++i) {
    // A prefix is below 4096 and an index below 256, so the pair fits 20 bits and no two pairs
    // share a key. Indexes 0, 0, 0 at minCodeSize 2 send 4 (clear), 0, then 6 for the pair, then 5
    // (end).
    const uint32_t key = uint32_t(prefix) << 8 | indexes[i];
    if (auto found = table.find(key); found != table.end()) {
      prefix = found->second;
      continue;
    }
    out.Put(prefix, width);
    if (next < kMaxCodes) {
      // With minCodeSize 2 the entries start at 6 and the width at 3; adding entry 8 makes next 9,
      // above 1 << 3, and the width becomes 4.
      table.emplace(key, next++);
      // The reader adds its entry one code later, so it widens when it reaches this one.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      // The clear code goes out at the old width, before the width is reset; the reader starts
      // afresh after it.
      out.Put(clear, width);
      table.clear();
      next = end + 1;
      width = minCodeSize + 1;
    }
    prefix = indexes[i];
  }
  out.Put(prefix, width);
  out.Put(end, width);
  return out.Blocks();
}

// Low byte first: 300 goes out as 2C 01. Two bytes hold 0 to 65535.
void PutWord(QByteArray& out, int value) {
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

}  // namespace

QByteArray EncodeGif(const QImage& source, QColor matte, int transparentBelow) {
  // ARGB32 holds colours not multiplied by their alpha, which the mixing below relies on.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  const QRgb under = matte.rgb();

  // Opaque colours of every pixel, -1 standing for a transparent one.
  std::vector<int64_t> colours(size_t(w) * size_t(h));
  // An ordered map, so the palette comes out in colour order, the same for the same picture.
  std::map<QRgb, int> histogram;
  bool anyTransparent = false;
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb p = line[x];
      const int a = qAlpha(p);
      int64_t& c = colours[size_t(y) * size_t(w) + size_t(x)];
      if (a < transparentBelow) {
        c = -1;
        anyTransparent = true;
        continue;
      }
      // The 127 rounds to nearest: 255 over 0 at alpha 128 gives 32767 / 255 = 128.
      auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
      const QRgb flat = qRgb(mix(qRed(p), qRed(under)), mix(qGreen(p), qGreen(under)),
                             mix(qBlue(p), qBlue(under)));
      c = flat;
      ++histogram[flat];
    }
  }

  // A transparent picture needs one of the 256 entries for itself.
  const size_t room = anyTransparent ? 255 : 256;
  std::vector<QRgb> palette;
  std::unordered_map<QRgb, int> lookup;
  if (histogram.size() <= room) {
    for (const auto& [colour, count] : histogram) {
      lookup.emplace(colour, int(palette.size()));
      palette.push_back(colour);
    }
  } else {
    std::vector<Swatch> swatches;
    for (const auto& [colour, count] : histogram) swatches.push_back({colour, count});
    palette = MedianCut(std::move(swatches), room);
    for (const auto& [colour, count] : histogram) lookup.emplace(colour, Nearest(palette, colour));
  }
  // Added after the lookup is filled, so no opaque pixel gets this index even where its colour
  // equals the matte.
  const int transparentIndex = anyTransparent ? int(palette.size()) : -1;
  if (anyTransparent) palette.push_back(under);

  // The table size must be a power of two of at least 2: five colours take 3 bits and three black
  // fillers.
  int bits = 1;
  while ((1 << bits) < int(palette.size())) ++bits;
  palette.resize(size_t(1) << bits, qRgb(0, 0, 0));

  std::vector<uint8_t> indexes;
  indexes.reserve(colours.size());
  for (int64_t c : colours)
    indexes.push_back(uint8_t(c < 0 ? transparentIndex : lookup.at(QRgb(c))));

  QByteArray out("GIF89a");
  PutWord(out, w);
  PutWord(out, h);
  out.append(char(0x80 | 0x70 | (bits - 1)));  // global table, 8-bit colour resolution
  out.append('\0');                            // background colour index
  out.append('\0');                            // square pixels
  for (QRgb c : palette) {
    out.append(char(qRed(c)));
    out.append(char(qGreen(c)));
    out.append(char(qBlue(c)));
  }
  if (transparentIndex >= 0) {
    // The length 4 covers the flag byte, the two delay bytes and the index; the zero after them
    // ends the block.
    out.append("\x21\xF9\x04\x01", 4);  // graphic control: transparency on, no delay
    PutWord(out, 0);
    out.append(char(transparentIndex));
    out.append('\0');
  }
  out.append(char(0x2C));
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, w);
  PutWord(out, h);
  out.append('\0');  // no local table, not interlaced
  // GIF has no code size below 2, so a two-colour picture also uses 2.
  const int minCodeSize = std::max(2, bits);
  out.append(char(minCodeSize));
  out.append(Lzw(indexes, minCodeSize));
  out.append(char(0x3B));
  return out;
}

}  // namespace tb::pictures
