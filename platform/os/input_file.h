#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

namespace tb::os {

// A file of outside input (a song, a side file, a list) opened for reading. Only a regular
// file opens: a pipe, socket, device or folder is refused at once, and neither the open nor a
// read ever waits on one. The size is taken at the open, so that a reader checks every size
// the file declares against what it holds before it allocates anything.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  int64_t size() const { return size_; }
  // The file as a stream, at its start; it seeks and tells as a file stream does.
  std::istream& stream() { return stream_; }
  // Up to n bytes from offset; fewer at the end of the file.
  std::string Read(int64_t offset, size_t n);

 private:
  class Buffer : public std::streambuf {
   public:
    void Attach(int fd) { fd_ = fd; }

   protected:
    int_type underflow() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode mode) override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;

   private:
    int fd_ = -1;
    int64_t bufferStart_ = 0;  // the file offset of eback()
    char data_[16384];
  };

  int fd_ = -1;
  int64_t size_ = 0;
  Buffer buffer_;
  std::istream stream_;
};

// The whole file when it opens and holds no more than maxBytes; nothing otherwise.
std::optional<std::string> ReadInputFile(const std::string& path, size_t maxBytes);

}  // namespace tb::os
