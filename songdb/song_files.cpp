#include "songdb/song_files.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tb {

namespace fs = std::filesystem;

bool SameBytes(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(1 << 16), by(1 << 16);
  while (x && y) {
    x.read(bx.data(), std::streamsize(bx.size()));
    y.read(by.data(), std::streamsize(by.size()));
    if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
  }
  return x.eof() && y.eof();
}

bool MoveToTrash(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.moveToTrash();
}

}  // namespace tb
