#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb::karaoke {

// The CD+G graphics screen and the frame it is shown in.
constexpr int kCdgWidth = 300;
constexpr int kCdgHeight = 216;
constexpr int kCdgFrameHeight = 248;
constexpr int kCdgFrameTop = 16;  // the frame rows above the screen
constexpr size_t kCdgFrameBytes = size_t{kCdgWidth} * kCdgFrameHeight * 4;
constexpr size_t kCdgPacketBytes = 24;
// 300 packets a second for the 80 minutes of the longest disc.
constexpr size_t kLargestCdgBytes = size_t{80} * 60 * 300 * kCdgPacketBytes;

// One subcode packet: command and instruction (low 6 bits each) and the 16 data bytes.
struct CdgPacket {
  uint8_t command = 0;
  uint8_t instruction = 0;
  std::array<uint8_t, 16> data{};
};
// The packet held by 24 bytes of a .cdg file.
CdgPacket CdgPacketAt(const uint8_t* bytes);

// The CD+G player: a .cdg file's packets, 300 per second of playback, executed into a screen
// of colour indices, shown through the colour table in a 300 x 248 frame (bytes blue, green,
// red, 0) on every render. The display tick renders; the song players open, rewind and close.
class CdgPlayer {
 public:
  // Resets the screen and reads the file; a file that cannot be read leaves no packets, and
  // the picture stays as the reset left it.
  void OpenCdgFile(const std::string& path);
  // Zeroes the frame and forgets the file.
  void CloseCdgFile();
  // Back to the first packet; the next render runs every packet up to its time.
  void RewindCdg();
  // Runs the packets due up to timeMs (in steps of 10 ms, 3 packets each) and shows the frame.
  void RenderCdgToTime(int32_t timeMs);
  void ExecuteCdgInstruction(const CdgPacket& packet);

  bool IsOpen() const { return open_; }
  int32_t RenderClockMs() const { return clockMs_; }
  int HOffset() const { return hOffset_; }
  int VOffset() const { return vOffset_; }
  uint8_t ScreenIndex(int row, int column) const { return screen_[size_t(row) * kCdgWidth + size_t(column)]; }
  // The screen's colour indices, row by row.
  const std::vector<uint8_t>& Screen() const { return screen_; }
  // Entry index of the colour table, 0x00BBGGRR.
  uint32_t Colour(int index) const { return table_[size_t(index)]; }
  // The background colour the custom background put in the table (red, green, blue).
  std::array<uint8_t, 3> BackgroundRgb() const { return backgroundRgb_; }
  // The frame of the last render.
  const std::vector<uint8_t>& Frame() const { return frame_; }
  // The frame of the last render as the picture shows it: the frame itself, or doubled with
  // "cdgX2"; 600 x 496 then.
  const std::vector<uint8_t>& ShownFrame() const { return doubled_ ? shown_ : frame_; }
  // Goes up whenever the shown frame is rewritten: a picture need not be redrawn otherwise.
  uint64_t FrameNumber() const { return frameNumber_; }
  int ShownWidth() const;
  int ShownHeight() const;

 private:
  void ResetCdgScreen();
  bool ReadCdgPacket(CdgPacket& packet);
  void ComposeFrame();
  void ClearChanges();
  void Scroll(const CdgPacket& p, bool fill);
  void TileBlock(const CdgPacket& p, bool exclusiveOr);
  void LoadColourTable(const CdgPacket& p, int half);

  std::vector<uint8_t> file_;
  size_t readAt_ = 0;
  bool open_ = false;
  int32_t clockMs_ = 0;
  int hOffset_ = 0, vOffset_ = 0;
  bool normalSizeScanlines_ = false;
  bool rendering_ = false;
  // What changed since the last frame: every cell, or the tiles marked.
  bool allChanged_ = true;
  bool tilesChanged_ = false;
  std::array<bool, (kCdgWidth / 6) * (kCdgHeight / 12)> tileChanged_{};
  bool doubled_ = false;  // the last render was doubled
  uint64_t frameNumber_ = 0;
  std::array<uint8_t, 3> backgroundRgb_{};
  std::array<uint32_t, 16> table_{};
  std::vector<uint8_t> screen_ = std::vector<uint8_t>(size_t{kCdgWidth} * kCdgHeight);
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(kCdgFrameBytes);
  std::vector<uint8_t> shown_;
  std::vector<uint8_t> scratch_;
};

CdgPlayer& CdgFile();  // the one player

}  // namespace tb::karaoke
