#include "settings/interface_pictures.h"
#include "settings/karaoke_background.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/program_reset.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

using Slot = InterfacePicture& (*)(InterfacePictureSet&);

struct FixedPicture {
  const char* file;
  Slot slot;
};

#define PICTURE(member) [](InterfacePictureSet& s) -> InterfacePicture& { return s.member; }
#define NOTE(index) [](InterfacePictureSet& s) -> InterfacePicture& { return s.NoteHeadPictures[index]; }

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
    {"notenodurup.gif", [](InterfacePictureSet& s) -> InterfacePicture& { return s.UnvaluedNotePictures[1]; }},
    {"notenodurdw.gif", [](InterfacePictureSet& s) -> InterfacePicture& { return s.UnvaluedNotePictures[-1]; }},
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

// The format of picture data by its first bytes, whatever its file's extension says (the .rsc
// files hold ordinary picture data under another name); empty for any other data.
QByteArray FormatOf(std::string_view h) {
  if (h.starts_with("GIF8")) return "gif";
  if (h.starts_with("\x89PNG")) return "png";
  if (h.starts_with("\xFF\xD8\xFF")) return "jpeg";
  if (h.starts_with("BM")) return "bmp";
  return {};
}

QByteArray PictureFormat(const std::string& path) {
  // Four bytes of each of some fifty files at every start: no stream buffer for them.
  char head[4] = {};
  ssize_t got = 0;
  if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
  }
  return FormatOf(std::string_view(head, size_t(std::max<ssize_t>(got, 0))));
}

QImage Decode(QImageReader& reader, const QByteArray& format) {
  if (!format.isEmpty()) {
    // Even with the format named, a reader left to detect it loads every image plugin of Qt
    // and asks each one first; PNG and BMP then need none, GIF and JPEG only their own.
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
  } else {
    reader.setDecideFormatFromContent(true);
  }
  return reader.read();
}

QImage DecodePicture(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  return Decode(reader, PictureFormat(path));
}

QImage DecodeBytes(const QByteArray& bytes) {
  QBuffer data;
  data.setData(bytes);
  QImageReader reader(&data);
  return Decode(reader, FormatOf(std::string_view(bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 4)))));
}

// The picture in the file, in any format Qt reads.
bool ReadPicture(const std::string& path, QImage& into) {
  QImage picture = DecodePicture(path);
  if (picture.isNull()) return false;
  into = std::move(picture);
  return true;
}

// A picture of res/ is checked by its first bytes now and read when first drawn.
bool LoadFixed(const FixedPicture& picture, InterfacePictureSet& set) {
  std::string path = PictureFolder() + "/" + picture.file;
  if (PictureFormat(path).isEmpty()) return false;
  picture.slot(set).ReadAtFirstUse(std::move(path));
  return true;
}

// The file's modification time and size; zeros when it is not there.
std::pair<int64_t, int64_t> FileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, int64_t(st.st_size)};
}

// Nothing draws the background before the first song or the first change of the options: with
// the other pictures it is checked by its first bytes and read at its first use. A picture
// chosen from the menu is read at once, so that an unreadable one leaves the old in place.
enum class BackgroundRead { AtFirstUse, Now };

bool LoadKaraokeBackground(InterfacePictureSet& set, BackgroundRead when) {
  const ProgramSettings& s = Settings();
  if (!s.UsaSfondo) {
    set.KaraokeBackgroundPicture = QImage();
    set.KaraokeBackgroundPath.clear();
    return true;
  }
  std::string path = !s.ImageKar.empty() && FileExists(s.ImageKar)
                         ? s.ImageKar
                         : PictureFolder() + "/tfs" + std::to_string(int(s.Theme)) + ".rsc";
  if (when == BackgroundRead::Now) {
    QImage picture;
    if (!ReadPicture(path, picture)) return false;
    set.KaraokeBackgroundPicture = std::move(picture);
  } else {
    if (PictureFormat(path).isEmpty() && !QImageReader(QString::fromStdString(path)).canRead()) return false;
    set.KaraokeBackgroundPicture.ReadAtFirstUse(path);
  }
  set.KaraokeBackgroundPath = std::move(path);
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
  if (!LoadKaraokeBackground(set, BackgroundRead::AtFirstUse) || !LoadBanner(set)) return false;
  for (const FixedPicture& picture : kLaterPictures)
    if (!LoadFixed(picture, set)) return false;
  ListRandomImages();
  return true;
}

}  // namespace

InterfacePicture& InterfacePicture::operator=(QImage picture) {
  std::lock_guard lock(reading_.m);
  path_.clear();
  source_.clear();
  bytes_.clear();
  image_ = std::move(picture);
  return *this;
}

void InterfacePicture::ReadAtFirstUse(std::string path) {
  std::lock_guard lock(reading_.m);
  if (path == source_ && FileStamp(path) == stamp_) {
    path_.clear();
    return;
  }
  path_ = std::move(path);
  image_ = QImage();
  source_.clear();
  bytes_.clear();
}

const QImage& InterfacePicture::Image() const {
  std::lock_guard lock(reading_.m);
  if (!path_.empty()) {
    stamp_ = FileStamp(path_);
    image_ = DecodePicture(path_);
    decodedKey_ = image_.cacheKey();
    source_ = std::move(path_);
    path_.clear();
  } else if (image_.isNull() && !bytes_.isEmpty()) {
    image_ = DecodeBytes(bytes_);
    decodedKey_ = image_.cacheKey();
  }
  return image_;
}

bool InterfacePicture::isNull() const {
  {
    // Let go, the pixels decoded before from the same bytes: no need to decode them to know.
    std::lock_guard lock(reading_.m);
    if (image_.isNull() && !bytes_.isEmpty()) return false;
  }
  return Image().isNull();
}

void InterfacePicture::KeepFileBytesOnly() {
  std::lock_guard lock(reading_.m);
  if (image_.isNull() || source_.empty() || image_.cacheKey() != decodedKey_) return;
  if (bytes_.isEmpty()) {
    QFile file(QString::fromStdString(source_));
    if (FileStamp(source_) != stamp_ || !file.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || FileStamp(source_) != stamp_) return;
    bytes_ = std::move(bytes);
  }
  image_ = QImage();
}

QImage& InterfacePicture::Image() { return const_cast<QImage&>(std::as_const(*this).Image()); }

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

bool ReloadKaraokeBackground() { return LoadKaraokeBackground(InterfacePictures(), BackgroundRead::Now); }

bool LoadDefaultBackground(const std::string& path) {
  QImage picture;
  if (!ReadPicture(path, picture)) return false;
  InterfacePictureSet& set = InterfacePictures();
  set.KaraokeBackgroundPicture = std::move(picture);
  set.KaraokeBackgroundPath = path;
  Settings().ImageKar = path;
  return true;
}

void LoadInterfacePictures() {
  if (!LoadAll(InterfacePictures()))
    DialogBox().Query("Media and images corrupted! Please reinstall Tamboro", "OK", "", 0);
}

}  // namespace tb
