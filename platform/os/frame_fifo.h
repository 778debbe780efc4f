#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace tb::os {

// An outbound named FIFO that a reader in another process opens when it likes. Writes never
// block: a frame goes out whole or not at all (no reader yet, or not room enough for all of
// it), so the reader never sees half a frame. A reader that has gone makes later writes fail
// until the FIFO is made again; it never raises SIGPIPE. One lock guards every call.
class FrameFifo {
 public:
  ~FrameFifo();
  // Makes the FIFO at path (an old file there is replaced), asking for bufferBytes of room.
  bool Create(const std::string& path, size_t bufferBytes);
  bool IsCreated() const;
  // True when all n bytes were sent.
  bool WriteWhole(const uint8_t* data, size_t n);
  // Closes and removes the FIFO.
  void Close();

 private:
  void CloseLocked();
  mutable std::mutex mutex_;
  std::string path_;
  size_t bufferBytes_ = 0;
  int fd_ = -1;
  bool created_ = false;
  bool readerGone_ = false;
};

}  // namespace tb::os
