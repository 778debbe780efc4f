#pragma once
#include <cstddef>
#include <string>

namespace tb::soundedit {

// Interleaved float samples held in a memory-mapped work file, so that a long song does not
// sit in the program's own memory. The file is one of our temporaries in the given folder:
// deleted when the buffer goes, swept at the next start when the program did not end well.
class WorkBuffer {
 public:
  explicit WorkBuffer(std::string folder) : folder_(std::move(folder)) {}
  ~WorkBuffer();
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;

  // New samples past the old size are 0. False (the buffer as it was) when the work file
  // cannot be made or grown; Error() tells why.
  bool Resize(size_t samples);
  float* Data() { return data_; }
  const float* Data() const { return data_; }
  size_t Size() const { return size_; }
  const std::string& Error() const { return error_; }

 private:
  bool Reserve(size_t samples);
  std::string folder_;
  std::string path_;
  int lockFd_ = -1, fd_ = -1;
  float* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
  std::string error_;
};

}  // namespace tb::soundedit
