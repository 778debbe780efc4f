#include "settings/interface_pictures.h"
#include "settings/karaoke_background.h"

#include <QImageReader>
#include <QString>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/program_reset.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using Slot = QImage& (*)(InterfacePictureSet&);

struct FixedPicture {
  const char* file;
  Slot slot;
};

#define PICTURE(member) [](InterfacePictureSet& s) -> QImage& { return s.member; }
#define NOTE(index) [](InterfacePictureSet& s) -> QImage& { return s.NoteHeadPictures[index]; }

// The pictures of res/ before the background and the banner, in the order they load.
constexpr FixedPicture kFirstPictures[] = {
    {"kar.gif", PICTURE(kar)},
    {"ytb.gif", PICTURE(ytb)},
    {"Nokar.gif", PICTURE(Nokar)},
    {"SmallLogo.gif", PICTURE(SmallLogo)},
    {"maximized.gif", PICTURE(maximized)},
    {"windowed.gif", PICTURE(windowed)},
    {"pdfico.gif", PICTURE(pdfico)},
    {"az.gif", PICTURE(az)},
    {"notify2.rsc", PICTURE(notify2)},
    {"notify3.rsc", PICTURE(notify3)},
    {"notify4.rsc", PICTURE(notify4)},
    {"logSynth.rsc", PICTURE(logSynth)},
};

// And those after them.
constexpr FixedPicture kLaterPictures[] = {
    {"BottomBar.jpg", PICTURE(BottomBar)},
    {"mbkv.rsc", PICTURE(mbkv)},
    {"notesemibrup.gif", NOTE(1)},
    {"noteminup.gif", NOTE(2)},
    {"notesemiup.gif", NOTE(4)},
    {"notecrup.gif", NOTE(8)},
    {"notesemicrup.gif", NOTE(16)},
    {"notesemibrdw.gif", NOTE(-1)},
    {"notemindw.gif", NOTE(-2)},
    {"notesemidw.gif", NOTE(-4)},
    {"notecrdw.gif", NOTE(-8)},
    {"notesemicrdw.gif", NOTE(-16)},
    {"notenodurup.gif", [](InterfacePictureSet& s) -> QImage& { return s.UnvaluedNotePictures[1]; }},
    {"notenodurdw.gif", [](InterfacePictureSet& s) -> QImage& { return s.UnvaluedNotePictures[-1]; }},
    {"bemolle.gif", PICTURE(bemolle)},
    {"diesis.gif", PICTURE(diesis)},
    {"bequadro.gif", PICTURE(bequadro)},
    {"trebleclef.gif", PICTURE(trebleclef)},
    {"notedot.gif", PICTURE(notedot)},
    {"pausesemicroma.gif", PICTURE(pausesemicroma)},
    {"pausecroma.gif", PICTURE(pausecroma)},
    {"pausesemiminima.gif", PICTURE(pausesemiminima)},
    {"pauseminima.gif", PICTURE(pauseminima)},
    {"pausesemibreve.gif", PICTURE(pausesemibreve)},
    {"chormetriplets.gif", PICTURE(chormetriplets)},
    {"semichormetriplets.gif", PICTURE(semichormetriplets)},
    {"guitgrid.gif", PICTURE(guitgrid)},
    {"guitgridm.gif", PICTURE(guitgridm)},
    {"pianogrid.gif", PICTURE(pianogrid)},
    {"tabclef.gif", PICTURE(tabclef)},
    {"fav.gif", PICTURE(fav)},
    {"fav_off.gif", PICTURE(fav_off)},
    {"fav_and_kar.gif", PICTURE(fav_and_kar)},
    {"fav_and_ytb.gif", PICTURE(fav_and_ytb)},
};

#undef PICTURE
#undef NOTE

std::string PictureFolder() { return os::ProgramFolder() + "/res"; }

// The picture in the file, whatever its extension says: the .rsc files hold ordinary
// picture data under another name.
bool ReadPicture(const std::string& path, QImage& into) {
  QImageReader reader(QString::fromStdString(path));
  reader.setDecideFormatFromContent(true);
  QImage picture = reader.read();
  if (picture.isNull()) return false;
  into = std::move(picture);
  return true;
}

bool LoadFixed(const FixedPicture& picture, InterfacePictureSet& set) {
  return ReadPicture(PictureFolder() + "/" + picture.file, picture.slot(set));
}

bool LoadKaraokeBackground(InterfacePictureSet& set) {
  const ProgramSettings& s = Settings();
  if (!s.UsaSfondo) {
    set.KaraokeBackgroundPicture = QImage();
    set.KaraokeBackgroundPath.clear();
    return true;
  }
  const std::string path = !s.ImageKar.empty() && FileExists(s.ImageKar)
                               ? s.ImageKar
                               : PictureFolder() + "/tfs" + std::to_string(int(s.Theme)) + ".rsc";
  if (!ReadPicture(path, set.KaraokeBackgroundPicture)) return false;
  set.KaraokeBackgroundPath = path;
  return true;
}

bool LoadBanner(InterfacePictureSet& set) {
  const std::string& banner = Settings().banner;
  if (!FileExists(banner)) {
    set.BannerPicture = QImage();
    return true;
  }
  return ReadPicture(banner, set.BannerPicture);
}

void ListRandomImages() {
  ProgramSettings& s = Settings();
  if (!s.randomimg) return;
  std::string folder = s.rndimgfldr;
  std::string patterns = "*.jpg;*.jpeg;*.gif;*.bmp";
  std::vector<std::string> found = ListFilesInFolder(folder, patterns, false, true);
  if (!found.empty()) found.pop_back();  // the listing ends with one empty element
  RandomImageList() = std::move(found);
  // Switched off for this run; the options file keeps it at its next save.
  if (RandomImageList().empty()) s.randomimg = false;
}

bool LoadAll(InterfacePictureSet& set) {
  for (const FixedPicture& picture : kFirstPictures)
    if (!LoadFixed(picture, set)) return false;
  if (!LoadKaraokeBackground(set) || !LoadBanner(set)) return false;
  for (const FixedPicture& picture : kLaterPictures)
    if (!LoadFixed(picture, set)) return false;
  ListRandomImages();
  return true;
}

}  // namespace

InterfacePictureSet& InterfacePictures() {
  static InterfacePictureSet pictures;
  return pictures;
}
const ProgramStateReset kInterfacePicturesReset("InterfacePictures", [] { InterfacePictures().reset(); });

std::vector<std::string>& RandomImageList() {
  static std::vector<std::string> pictures;
  return pictures;
}
const ProgramStateReset kRandomImageListReset("RandomImageList", [] { RandomImageList().clear(); });

bool ReloadKaraokeBackground() { return LoadKaraokeBackground(InterfacePictures()); }

void LoadInterfacePictures() {
  if (!LoadAll(InterfacePictures()))
    DialogBox().Query("Media and images corrupted! Please reinstall Tamboro", "OK", "", 0);
}

}  // namespace tb
