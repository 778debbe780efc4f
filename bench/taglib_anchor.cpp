// The tag reading benchmark's anchor: TagLib on the same files. Started as
// "taglib_anchor <folder> <count>", it reads from song0.mp3 to song<count-1>.mp3 the fields a
// song's row takes (title, artist, composer, genre, and the ID3v2 frames TKEY and TBPM) and
// prints the files it read a second, its own start left out.
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int count = std::atoi(argv[2]);
  timespec a{}, b{};
  clock_gettime(CLOCK_MONOTONIC, &a);
  size_t seen = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path = std::string(argv[1]) + "/song" + std::to_string(i) + ".mp3";
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid() || !file.tag()) return 1;
    seen += file.tag()->title().size() + file.tag()->artist().size() + file.tag()->genre().size();
    seen += file.properties()["COMPOSER"].size();
    if (TagLib::ID3v2::Tag* v2 = file.ID3v2Tag()) {
      for (const char* id : {"TKEY", "TBPM"}) {
        const auto& frames = v2->frameListMap()[id];
        if (!frames.isEmpty()) seen += frames.front()->toString().size();
      }
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &b);
  const double s = double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
  std::printf("%.1f %zu\n", count / s, seen);
  return 0;
}
