/*
 * Keeps one pipe for the whole process and sends frames through it with the fourth byte of each
 * pixel dropped. Creation must come before writing, and after a close or a failed creation it may
 * be tried again.
 */
#include "karaoke/cdg_frame_pipe.h"

#include "core/named_paths.h"
#include "platform/os/frame_fifo.h"

namespace tb::karaoke {
namespace {

struct CdgPipe {
  os::FrameFifo fifo;
  int32_t handle = 0;  // 0 before the first creation, -1 after a close or a failure
  std::vector<uint8_t> buffer;
};

CdgPipe& Pipe() {
  static CdgPipe pipe;
  return pipe;
}

}  // namespace

std::string CdgFramePipePath() { return Paths().TempFolderPath + "/cdg_frames"; }

bool IsCdgFramePipeOpen() { return Pipe().handle != 0 && Pipe().handle != -1; }

int32_t CreateCdgFramePipe(int32_t width, int32_t height) {
  CdgPipe& p = Pipe();
  if (IsCdgFramePipeOpen()) return 0;
  // Three bytes per pixel times three frames: 300 x 248 needs 669600 bytes. Widening first keeps
  // the product out of 32-bit arithmetic.
  const int64_t room = int64_t{width} * height * 9;
  p.handle = room > 0 && p.fifo.Create(CdgFramePipePath(), size_t(room)) ? 1 : -1;
  return p.handle;
}

void WriteCdgFramePipe(const std::vector<uint8_t>& frame, int32_t width, int32_t height) {
  CdgPipe& p = Pipe();
  if (!IsCdgFramePipeOpen() || width <= 0 || height <= 0) return;
  const size_t pixels = size_t(width) * size_t(height);
  // A frame too short for the stated size is dropped, since the loop would read past its end.
  if (frame.size() < pixels * 4) return;
  p.buffer.resize(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    p.buffer[3 * i] = frame[4 * i];
    p.buffer[3 * i + 1] = frame[4 * i + 1];
    p.buffer[3 * i + 2] = frame[4 * i + 2];
  }
  p.fifo.WriteWhole(p.buffer.data(), p.buffer.size());
}

void CloseCdgFramePipe() {
  CdgPipe& p = Pipe();
  if (!IsCdgFramePipeOpen()) return;
  p.fifo.Close();
  p.handle = -1;
}

}  // namespace tb::karaoke
