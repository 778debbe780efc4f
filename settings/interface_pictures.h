#pragma once
#include <QByteArray>
#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tb {

// A picture of res/, read from its file when a window first draws it: a start reads only the
// pictures it shows. A null QImage is an empty picture.
class InterfacePicture {
 public:
  InterfacePicture() = default;
  // A picture already made (tests, and what a window puts in its place).
  InterfacePicture& operator=(QImage picture);

  const QImage& Image() const;
  QImage& Image();
  operator const QImage&() const { return Image(); }
  operator QImage&() { return Image(); }
  bool isNull() const;
  friend bool operator==(const InterfacePicture& a, const InterfacePicture& b) { return a.Image() == b.Image(); }

  // Read from `path` at the next use; a picture already read from that file as it stands
  // now keeps what it holds.
  void ReadAtFirstUse(std::string path);
  // Lets the decoded pixels go while the file they came from stands as it was read: its bytes
  // are kept instead and decoded again at the next use. For a large picture that is drawn
  // only through copies fitted to a window. Pixels changed since their reading stay.
  void KeepFileBytesOnly();

 private:
  // Each picture is read under a lock of its own: a worker reading one ahead holds back no
  // window that draws another meanwhile. A copy takes a lock of its own.
  struct ReadingLock {
    std::mutex m;
    ReadingLock() = default;
    ReadingLock(const ReadingLock&) {}
    ReadingLock& operator=(const ReadingLock&) { return *this; }
  };
  mutable ReadingLock reading_;
  mutable std::string path_;  // to be read; empty once read
  mutable QImage image_;
  // The file image_ was read from, with its time and size then.
  mutable std::string source_;
  mutable std::pair<int64_t, int64_t> stamp_{};
  // The pixels as decoded (their cache key), and the file's bytes once they were let go.
  mutable qint64 decodedKey_ = 0;
  QByteArray bytes_;
};

// Pictures indexed from Low to High, as the windows index them.
template <int Low, int High>
class PictureArray {
 public:
  InterfacePicture& operator[](int index) { return items_.at(size_t(index - Low)); }
  const InterfacePicture& operator[](int index) const { return items_.at(size_t(index - Low)); }

 private:
  std::array<InterfacePicture, size_t(High - Low + 1)> items_;
};

// The pictures several windows draw, loaded by LoadInterfacePictures so that no window reads
// picture files itself. A null QImage is an empty picture. The fixed pictures are named after
// their files in the program folder's res/ ("kar" is res/kar.gif).
struct InterfacePictureSet {
  InterfacePicture kar, ytb, Nokar, SmallLogo, maximized, windowed, pdfico, az;
  InterfacePicture notify2, notify3, notify4, logSynth;
  InterfacePicture BottomBar, mbkv;
  InterfacePicture bemolle, diesis, bequadro, trebleclef, notedot;
  InterfacePicture pausesemicroma, pausecroma, pausesemiminima, pauseminima, pausesemibreve;
  InterfacePicture chormetriplets, semichormetriplets;
  InterfacePicture guitgrid, guitgridm, pianogrid, tabclef;
  InterfacePicture fav, fav_off, fav_and_kar, fav_and_ytb;

  // By signed note value (1 whole, 2 half, 4 quarter, 8 eighth, 16 sixteenth): +n the "up"
  // picture, whose head is at its top, -n the "dw" picture, whose head is at its bottom. The
  // other indexes stay empty.
  PictureArray<-16, 16> NoteHeadPictures;
  // The note without a duration: 1 the "up" picture, -1 the "dw" one; 0 stays empty.
  PictureArray<-1, 1> UnvaluedNotePictures;

  // What stands behind the karaoke text and the file it came from ("" when backgrounds are
  // off); the background menu commands change both between two loads.
  InterfacePicture KaraokeBackgroundPicture;
  std::string KaraokeBackgroundPath;
  // The karaoke monitor's banner; empty when the "banner" file is not there.
  QImage BannerPicture;

  void reset() { *this = InterfacePictureSet{}; }
};

InterfacePictureSet& InterfacePictures();  // the one instance

// The pictures of the "rndimgfldr" folder, listed with the interface pictures while
// "randomimg" is on; a random background is drawn from them.
std::vector<std::string>& RandomImageList();

// Loads every interface picture anew, in a fixed order: at start-up after the options and
// again each time the options are applied. A picture that is missing or unreadable stops
// the loading with "Media and images corrupted! Please reinstall Tamboro": the pictures
// before it have their new content, the later ones keep what they held. The pictures of res/
// and the karaoke background are checked here and read at their first use.
void LoadInterfacePictures();

}  // namespace tb
