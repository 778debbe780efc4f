#pragma once
#include <QImage>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tb {

// Pictures indexed from Low to High, as the windows index them.
template <int Low, int High>
class PictureArray {
 public:
  QImage& operator[](int index) { return items_.at(size_t(index - Low)); }
  const QImage& operator[](int index) const { return items_.at(size_t(index - Low)); }

 private:
  std::array<QImage, size_t(High - Low + 1)> items_;
};

// The pictures several windows draw, loaded by LoadInterfacePictures so that no window reads
// picture files itself. A null QImage is an empty picture. The fixed pictures are named after
// their files in the program folder's res/ ("kar" is res/kar.gif).
struct InterfacePictureSet {
  QImage kar, ytb, Nokar, SmallLogo, maximized, windowed, pdfico, az;
  QImage notify2, notify3, notify4, logSynth;
  QImage BottomBar, mbkv;
  QImage bemolle, diesis, bequadro, trebleclef, notedot;
  QImage pausesemicroma, pausecroma, pausesemiminima, pauseminima, pausesemibreve;
  QImage chormetriplets, semichormetriplets;
  QImage guitgrid, guitgridm, pianogrid, tabclef;
  QImage fav, fav_off, fav_and_kar, fav_and_ytb;

  // By signed note value (1 whole, 2 half, 4 quarter, 8 eighth, 16 sixteenth): +n the "up"
  // picture, whose head is at its top, -n the "dw" picture, whose head is at its bottom. The
  // other indexes stay empty.
  PictureArray<-16, 16> NoteHeadPictures;
  // The note without a duration: 1 the "up" picture, -1 the "dw" one; 0 stays empty.
  PictureArray<-1, 1> UnvaluedNotePictures;

  // What stands behind the karaoke text and the file it came from ("" when backgrounds are
  // off); the background menu commands change both between two loads.
  QImage KaraokeBackgroundPicture;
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
// before it have their new content, the later ones keep what they held.
void LoadInterfacePictures();

}  // namespace tb
