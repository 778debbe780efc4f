/*
 * Builds .cdg streams in memory for the player's tests. Each instruction method of CdgWriter packs
 * its operands and hands them to Packet, which appends 24 bytes and returns the writer, so calls
 * chain in playing order. BusyCdg uses the writer to make a long stream that is the same on every
 * call, since nothing in it is random.
 */
#pragma once
// For tests and benchmarks: .cdg packet streams made instruction by instruction.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb::karaoke::testing {

class CdgWriter {
 public:
  CdgWriter& Packet(uint8_t instruction, const std::vector<uint8_t>& data, uint8_t command = 9) {
    // The 16 data bytes start at byte 4; bytes 2, 3 and 20 to 23 stay 0. Short data is filled up
    // with 0 and anything past 16 bytes is dropped.
    std::array<uint8_t, 24> p{};
    p[0] = command;
    p[1] = instruction;
    for (size_t i = 0; i < data.size() && i < 16; ++i) p[4 + i] = data[i];
    bytes_.insert(bytes_.end(), p.begin(), p.end());
    return *this;
  }
  CdgWriter& Empty(int count = 1) {
    for (int i = 0; i < count; ++i) Packet(0, {}, 0);
    return *this;
  }
  CdgWriter& MemoryPreset(uint8_t colour, uint8_t repeat = 0) { return Packet(1, {colour, repeat}); }
  CdgWriter& BorderPreset(uint8_t colour) { return Packet(2, {colour}); }
  // rows: 12 six-bit patterns, highest bit leftmost.
  CdgWriter& Tile(uint8_t c0, uint8_t c1, uint8_t tileRow, uint8_t tileColumn, const std::array<uint8_t, 12>& rows,
                  bool exclusiveOr = false) {
    std::vector<uint8_t> d{c0, c1, tileRow, tileColumn};
    d.insert(d.end(), rows.begin(), rows.end());
    return Packet(exclusiveOr ? 38 : 6, d);
  }
  CdgWriter& Scroll(bool fill, uint8_t colour, uint8_t h, uint8_t v) { return Packet(fill ? 20 : 24, {colour, h, v}); }
  CdgWriter& Transparent(uint8_t colour) { return Packet(28, {colour}); }
  // colours: 8 entries of 4-bit red, green and blue.
  CdgWriter& ColourTable(bool high, const std::array<std::array<uint8_t, 3>, 8>& colours) {
    // Two bytes of six bits hold one colour, with green split between them: {1, 10, 5} gives 0x06
    // and 0x25. Eight colours fill the 16 data bytes exactly.
    std::vector<uint8_t> d;
    for (const auto& c : colours) {
      d.push_back(uint8_t((c[0] & 15) << 2 | (c[1] & 15) >> 2));
      d.push_back(uint8_t((c[1] & 3) << 4 | (c[2] & 15)));
    }
    return Packet(high ? 31 : 30, d);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::string Text() const { return std::string(bytes_.begin(), bytes_.end()); }
  size_t Count() const { return bytes_.size() / 24; }

 private:
  std::vector<uint8_t> bytes_;
};

// Gives twelve repeatable six-bit rows: seed 1 starts 37, 48, 59, 6, where the last is 70 & 63.
inline std::array<uint8_t, 12> Pattern(uint8_t seed) {
  std::array<uint8_t, 12> rows{};
  for (size_t i = 0; i < 12; ++i) rows[i] = uint8_t((seed * 37 + i * 11 + (seed >> 1) * i) & 63);
  return rows;
}

// A song's worth of graphics that uses every instruction: presets, borders, tiles normal and
// XOR all over the screen, scrolls with and without fill one way at a time, colour tables,
// a transparent colour, and packets of other commands.
inline CdgWriter BusyCdg(int seconds) {
  CdgWriter w;
  std::array<std::array<uint8_t, 3>, 8> low{}, high{};
  for (uint8_t i = 0; i < 8; ++i) {
    low[i] = {uint8_t(i * 2), uint8_t(15 - i), uint8_t((i * 5) & 15)};
    high[i] = {uint8_t((i * 3 + 1) & 15), uint8_t(i), uint8_t(15 - 2 * i)};
  }
  w.ColourTable(false, low).ColourTable(true, high).MemoryPreset(3).BorderPreset(9).Transparent(5);
  const size_t total = size_t(seconds) * 300;
  // The five opening packets count towards the total. A pass can add two packets, so the stream
  // may end one over it.
  for (uint32_t n = 0; w.Count() < total; ++n) {
    const auto seed = uint8_t(n);
    // 97 is one more than a multiple of 16, so an instruction's colour goes up by one each cycle:
    // case 10 uses 10, then 11 at n = 107.
    switch (n % 97) {
      case 10: w.Scroll(true, uint8_t(n % 16), 0x10, 0x00); break;
      case 20: w.Scroll(true, uint8_t(n % 16), 0x20, 0x00); break;
      case 25: w.Scroll(true, uint8_t(n % 16), 0x00, 0x10); break;
      case 30: w.Scroll(false, 0, 0x00, 0x20); break;
      case 35: w.Scroll(false, 0, 0x20, 0x00); break;
      case 40: w.Scroll(false, 0, 0x10, 0x00); break;
      case 45: w.Scroll(true, uint8_t(n % 16), 0x00, 0x20); break;
      case 55: w.Scroll(false, 0, 0x00, 0x10); break;
      case 50: w.BorderPreset(uint8_t(n % 16)); break;
      case 60: low[n % 8] = {uint8_t(n % 16), uint8_t((n / 3) % 16), uint8_t((n / 7) % 16)}; w.ColourTable(false, low); break;
      case 70: w.Packet(6, {1, 2, 0, 0}, 8); break;  // not TV graphics
      case 80: w.MemoryPreset(uint8_t(n % 16), 3); break;  // repeated preset
      // A full preset wipes the picture, so it comes in one cycle of five, first at n = 95, and
      // tiles pile up in between.
      case 95: if (n % 5 == 0) w.MemoryPreset(uint8_t(n % 16)); break;
      default:
        w.Tile(uint8_t(n % 16), uint8_t((n / 5) % 16), uint8_t((n / 3) % 18), uint8_t((n * 7) % 50), Pattern(seed),
               n % 3 == 0);
    }
    if (n % 4 == 0) w.Empty();
  }
  return w;
}

}  // namespace tb::karaoke::testing
