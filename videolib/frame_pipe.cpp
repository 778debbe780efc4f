/*
 * Keeps one FIFO for the whole process and writes frames into it as packed rows. Creating,
 * destroying and writing take the same mutex, so the FIFO is not closed or resized in the middle
 * of a frame. The handle is the switch between them: writes do nothing while it is -1.
 */
#include "videolib/frame_pipe.h"

#include <QStandardPaths>
#include <mutex>
#include <vector>

#include "platform/os/frame_fifo.h"
#include "videolib/debug_output.h"

namespace tffplayer {
namespace {

struct Pipe {
  std::mutex mutex;
  tb::os::FrameFifo fifo;
  intptr_t handle = -1;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> frame;  // one packed frame of the pipe's size
};

Pipe& ThePipe() {
  static Pipe pipe;
  return pipe;
}

}  // namespace

std::string FramePipePath() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString() + "/ffplayer_frames";
}

intptr_t PipeCreate(int width, int height) {
  Pipe& p = ThePipe();
  std::lock_guard lock(p.mutex);
  p.width = width;
  p.height = height;
  p.fifo.Close();
  const int64_t room = int64_t{width} * height * 9;  // three frames
  // The size is checked before the cast, as a negative room would become a huge size_t.
  p.handle = width > 0 && height > 0 && p.fifo.Create(FramePipePath(), size_t(room)) ? 1 : -1;
  if (p.handle < 0) Debug("FFPlayer_PipeCreate: FAILED");
  return p.handle;
}

void PipeDestroy() {
  Pipe& p = ThePipe();
  std::lock_guard lock(p.mutex);
  if (p.handle < 0) return;
  p.fifo.Close();
  p.handle = -1;
}

void WriteFrameToPipe(const FrameBuffer& frame) {
  Pipe& p = ThePipe();
  std::lock_guard lock(p.mutex);
  if (p.handle < 0 || frame.width < 1 || frame.height < 1) return;
  const size_t row = size_t(p.width) * 3;
  // Rows with padding take the copying path even at equal size, because the reader expects none.
  if (frame.width == p.width && frame.height == p.height && size_t(frame.stride) == row) {
    p.fifo.WriteWhole(frame.pixels.data(), row * size_t(p.height));
    return;
  }
  // Another size is sampled at the nearest pixel; rows are packed without filler bytes.
  p.frame.resize(row * size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* src = frame.Row(int(int64_t{y} * frame.height / p.height));
    uint8_t* dst = p.frame.data() + size_t(y) * row;
    for (int x = 0; x < p.width; ++x) {
      // Dividing before multiplying by 3 keeps the offset on a pixel's first byte: from 320 to 720
      // wide, x = 719 gives pixel 319, byte 957.
      const uint8_t* px = src + int64_t{x} * frame.width / p.width * 3;
      dst[3 * x] = px[0];
      dst[3 * x + 1] = px[1];
      dst[3 * x + 2] = px[2];
    }
  }
  p.fifo.WriteWhole(p.frame.data(), p.frame.size());
}

}  // namespace tffplayer
