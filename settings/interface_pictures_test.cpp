#include "settings/interface_pictures.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "settings/karaoke_background.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"
#include "testing/loaded_libraries.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr const char* kCorrupted = "Media and images corrupted! Please reinstall Tamboro";

const fs::path kCommitted = fs::path(TB_SOURCE_DIR) / "res";

// A program folder of its own with a copy of the committed pictures, which a test may spoil.
class InterfacePicturesTest : public testing::SettingsTest {
 protected:
  InterfacePicturesTest() {
    fs::create_directory(Res());
    for (const auto& entry : fs::directory_iterator(kCommitted))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), Res() / entry.path().filename());
    ProgramSettings& s = Settings();
    s.UsaSfondo = true;
    s.Theme = 41;
  }

  fs::path Res() const { return fs::path(program.path()) / "res"; }

  // A small picture of one colour saved at path (the format from its extension).
  static void SavePicture(const fs::path& path, QColor colour, const char* format = nullptr) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), format));
  }
  static QRgb Colour(const QImage& picture) { return picture.pixel(0, 0); }

  std::vector<std::string> Messages() const { return box.Texts(); }
};

TEST_F(InterfacePicturesTest, EveryCommittedPictureLoadsIntoItsPlace) {
  LoadInterfacePictures();
  EXPECT_THAT(Messages(), ElementsAre());
  const InterfacePictureSet& p = InterfacePictures();
  for (const InterfacePicture* picture :
       {&p.kar, &p.ytb, &p.Nokar, &p.SmallLogo, &p.maximized, &p.windowed, &p.pdfico, &p.az,
        &p.notify2, &p.notify3, &p.notify4, &p.logSynth, &p.BottomBar, &p.mbkv, &p.bemolle,
        &p.diesis, &p.bequadro, &p.trebleclef, &p.notedot, &p.pausesemicroma, &p.pausecroma,
        &p.pausesemiminima, &p.pauseminima, &p.pausesemibreve, &p.chormetriplets,
        &p.semichormetriplets, &p.guitgrid, &p.guitgridm, &p.pianogrid, &p.tabclef, &p.fav,
        &p.fav_off, &p.fav_and_kar, &p.fav_and_ytb})
    EXPECT_FALSE(picture->isNull());
  for (int value = -16; value <= 16; ++value) {
    const bool filled = value != 0 && 16 % std::abs(value) == 0;
    EXPECT_EQ(!p.NoteHeadPictures[value].isNull(), filled) << value;
  }
  EXPECT_FALSE(p.UnvaluedNotePictures[1].isNull());
  EXPECT_FALSE(p.UnvaluedNotePictures[-1].isNull());
  EXPECT_TRUE(p.UnvaluedNotePictures[0].isNull());
  // The "up" pictures have their heads at the top: their first rows hold ink, the last not.
  const QImage& up = p.NoteHeadPictures[4];
  const QImage& down = p.NoteHeadPictures[-4];
  EXPECT_GT(qAlpha(up.pixel(4, 3)), 128);
  EXPECT_GT(qAlpha(down.pixel(4, up.height() - 7)), 128);
  EXPECT_LT(qAlpha(down.pixel(4, 3)), 128);
  EXPECT_TRUE(p.BannerPicture.isNull());
}

TEST_F(InterfacePicturesTest, TheGifFilesAreGifAndEveryThemeHasItsBackground) {
  for (const auto& entry : fs::directory_iterator(kCommitted)) {
    if (entry.path().extension() != ".gif") continue;
    char magic[6] = {};
    std::ifstream(entry.path(), std::ios::binary).read(magic, 6);
    EXPECT_EQ(std::string(magic, 6), "GIF89a") << entry.path();
  }
  QImage previous;
  for (int theme = 0; theme <= 41; ++theme) {
    Settings().Theme = uint8_t(theme);
    LoadInterfacePictures();
    const InterfacePictureSet& p = InterfacePictures();
    EXPECT_EQ(p.KaraokeBackgroundPath, (Res() / ("tfs" + std::to_string(theme) + ".rsc")).string());
    EXPECT_EQ(p.KaraokeBackgroundPicture.Image().size(), QSize(1280, 720)) << theme;
    EXPECT_NE(p.KaraokeBackgroundPicture.Image(), previous) << "a new theme brings its own picture";
    previous = p.KaraokeBackgroundPicture;
  }
  EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(InterfacePicturesTest, TheBackgroundIsTheUsersPictureTheThemesOrNone) {
  const fs::path own = fs::path(docs.path()) / "stage.png";
  SavePicture(own, Qt::green);
  struct Case {
    bool on;
    std::string imageKar;
    std::string path;  // "" none, "theme", else the user's picture
  };
  for (const Case& c : {Case{true, own.string(), own.string()}, Case{true, "", "theme"},
                        Case{true, (fs::path(docs.path()) / "gone.png").string(), "theme"},
                        Case{false, own.string(), ""}}) {
    Settings().UsaSfondo = c.on;
    Settings().ImageKar = c.imageKar;
    LoadInterfacePictures();
    const InterfacePictureSet& p = InterfacePictures();
    const std::string want = c.path == "theme" ? (Res() / "tfs41.rsc").string() : c.path;
    EXPECT_EQ(p.KaraokeBackgroundPath, want) << c.on << " " << c.imageKar;
    EXPECT_EQ(p.KaraokeBackgroundPicture.isNull(), c.path.empty());
    if (c.path == own.string()) {
      EXPECT_EQ(Colour(p.KaraokeBackgroundPicture), qRgb(0, 255, 0));
    }
  }
  EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(InterfacePicturesTest, TheBackgroundIsReadAtItsFirstUseAndOneChosenFromTheMenuAtOnce) {
  const fs::path own = fs::path(docs.path()) / "stage.png";
  SavePicture(own, Qt::green);
  Settings().ImageKar = own.string();
  LoadInterfacePictures();
  // Changed between the load and the first use: the first use reads what is there then.
  SavePicture(own, Qt::red);
  EXPECT_EQ(Colour(InterfacePictures().KaraokeBackgroundPicture), qRgb(255, 0, 0));
  // A chosen picture that does not decode is refused and the one in use stays.
  tb::testing::WriteBytes(own, "\x89PNG\r\n not a picture");
  EXPECT_FALSE(ReloadKaraokeBackground());
  EXPECT_EQ(Colour(InterfacePictures().KaraokeBackgroundPicture), qRgb(255, 0, 0));
  EXPECT_THAT(Messages(), ElementsAre());
}

// A picture let go keeps its file's bytes: it comes back as it was read even once the file is
// gone, while its pixels are held only by the copies drawn from it. Pixels changed since their
// reading, or a picture made rather than read, stay as they are.
TEST_F(InterfacePicturesTest, APictureLetGoComesBackFromItsFilesBytes) {
  const fs::path own = fs::path(docs.path()) / "stage.png";
  SavePicture(own, Qt::green);
  InterfacePicture picture;
  picture.ReadAtFirstUse(own.string());
  QImage drawn = picture.Image();
  EXPECT_FALSE(drawn.isDetached());
  picture.KeepFileBytesOnly();
  EXPECT_TRUE(drawn.isDetached()) << "the picture still holds its pixels";
  drawn = QImage();
  fs::remove(own);
  EXPECT_FALSE(picture.isNull());
  EXPECT_EQ(picture.Image().size(), QSize(4, 3));
  EXPECT_EQ(Colour(picture), qRgb(0, 255, 0));

  picture.Image().setPixel(0, 0, qRgb(0, 0, 255));
  picture.KeepFileBytesOnly();
  EXPECT_EQ(Colour(picture), qRgb(0, 0, 255));

  QImage made(2, 2, QImage::Format_RGB32);
  made.fill(Qt::red);
  picture = made;
  picture.KeepFileBytesOnly();
  EXPECT_FALSE(made.isDetached());
  EXPECT_EQ(Colour(picture), qRgb(255, 0, 0));
}

// The start reads pictures ahead on a worker while the window draws others: a picture being
// read holds back no other. Here the worker's file is a pipe that nobody has opened to write.
TEST_F(InterfacePicturesTest, APictureBeingReadHoldsNoOtherBack) {
  const fs::path pipe = fs::path(docs.path()) / "held.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path own = fs::path(docs.path()) / "stage.png";
  SavePicture(own, Qt::green);
  InterfacePicture held, other;
  held.ReadAtFirstUse(pipe.string());
  other.ReadAtFirstUse(own.string());
  std::atomic<pid_t> workerThread{0};
  std::future<bool> worker = std::async(std::launch::async, [&] {
    workerThread = ::gettid();
    return held.Image().isNull();
  });
  // The worker is inside its reading once it waits in the pipe's opening.
  const auto opening = [&workerThread] {
    std::ifstream call("/proc/self/task/" + std::to_string(workerThread) + "/syscall");
    long number = -1;
    call >> number;
    return number == SYS_openat || number == SYS_open;
  };
  while (workerThread == 0 || !opening()) std::this_thread::yield();
  std::future<QRgb> meanwhile = std::async(std::launch::async, [&other] { return Colour(other.Image()); });
  const bool readMeanwhile = meanwhile.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // The worker's reading ends on an empty pipe, as often as it opens it again.
  while (worker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    if (const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) ::close(writer);
  }
  EXPECT_TRUE(readMeanwhile);
  EXPECT_EQ(meanwhile.get(), qRgb(0, 255, 0));
  EXPECT_TRUE(worker.get());
}

TEST_F(InterfacePicturesTest, TheBannerIsEmptyWhenItsFileIsNotThere) {
  const fs::path banner = fs::path(docs.path()) / "banner.jpg";
  SavePicture(banner, Qt::red, "JPEG");
  Settings().banner = banner.string();
  LoadInterfacePictures();
  EXPECT_FALSE(InterfacePictures().BannerPicture.isNull());
  fs::remove(banner);
  LoadInterfacePictures();
  EXPECT_TRUE(InterfacePictures().BannerPicture.isNull());
  EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(InterfacePicturesTest, RandomPicturesComeFromTheirFolderAndAnEmptyOneSwitchesThemOff) {
  const fs::path folder = fs::path(docs.path()) / "random";
  fs::create_directory(folder);
  for (const char* name : {"a.jpg", "b.JPEG", "c.gif", "d.bmp", "._e.jpg", "f.txt", "g.png"})
    tb::testing::WriteBytes(folder / name, "x");
  ProgramSettings& s = Settings();
  s.randomimg = true;
  s.rndimgfldr = folder.string();
  LoadInterfacePictures();
  const std::string f = folder.string() + "/";
  EXPECT_THAT(RandomImageList(),
              UnorderedElementsAre(f + "a.jpg", f + "b.JPEG", f + "c.gif", f + "d.bmp"));
  EXPECT_TRUE(s.randomimg);
  EXPECT_EQ(s.rndimgfldr, folder.string()) << "the setting keeps its folder as written";

  s.randomimg = false;
  fs::remove_all(folder);
  LoadInterfacePictures();
  EXPECT_EQ(RandomImageList().size(), 4u) << "switched off, the list keeps what it held";

  for (const bool folderThere : {true, false}) {
    if (folderThere) fs::create_directory(folder);
    s.randomimg = true;
    LoadInterfacePictures();
    EXPECT_TRUE(RandomImageList().empty());
    EXPECT_FALSE(s.randomimg) << "folder there: " << folderThere;
  }
  EXPECT_THAT(Messages(), ElementsAre());
}

TEST_F(InterfacePicturesTest, APictureLoadsNoImagePluginBeyondItsOwnFormatsWhateverItsName) {
  // In a process of its own: another test's pictures may have loaded plugins already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // (Writing a picture would load them all: the committed ones are read.)
  const auto read = [] {
    LoadInterfacePictures();
    const InterfacePictureSet& p = InterfacePictures();
    if (p.logSynth.isNull()) std::exit(2);
    std::fprintf(stderr, "built in: [%s]\n", tb::testing::LoadedImagePlugins().c_str());
    if (p.kar.isNull() || p.BottomBar.isNull()) std::exit(2);
    std::fprintf(stderr, "gif, jpeg: [%s]\n", tb::testing::LoadedImagePlugins().c_str());
    std::exit(0);
  };
  EXPECT_EXIT(read(), ::testing::ExitedWithCode(0), "built in: \\[\\]\ngif, jpeg: \\[libqgif.so libqjpeg.so \\]");
}

TEST_F(InterfacePicturesTest, AFailureStopsTheLoadingAndLeavesTheLaterPicturesAsTheyWere) {
  const fs::path random = fs::path(docs.path()) / "random";
  fs::create_directory(random);
  tb::testing::WriteBytes(random / "old.jpg", "x");
  ProgramSettings& s = Settings();
  s.randomimg = true;
  s.rndimgfldr = random.string();
  LoadInterfacePictures();
  const InterfacePictureSet before = InterfacePictures();
  const std::vector<std::string> listBefore = RandomImageList();
  ASSERT_EQ(listBefore.size(), 1u);

  // Before the failure a picture changes; after it the banner, the bar and the random list
  // would change too, had the loading gone on. (Qt writes no GIF: the loader goes by content.)
  tb::testing::WriteBytes(random / "new.jpg", "x");
  const fs::path banner = fs::path(docs.path()) / "banner.png";
  SavePicture(banner, Qt::red);
  SavePicture(Res() / "kar.gif", Qt::blue, "PNG");
  SavePicture(Res() / "BottomBar.jpg", Qt::yellow, "JPEG");
  fs::remove(Res() / "tfs7.rsc");
  s.Theme = 7;
  s.banner = banner.string();
  LoadInterfacePictures();

  ASSERT_THAT(box.calls, ::testing::SizeIs(1));
  EXPECT_EQ(box.calls[0].text, kCorrupted);
  EXPECT_EQ(box.calls[0].buttons, "OK");
  EXPECT_EQ(box.calls[0].defaultButton, 0);
  const InterfacePictureSet& after = InterfacePictures();
  EXPECT_EQ(Colour(after.kar), qRgb(0, 0, 255));
  EXPECT_EQ(after.KaraokeBackgroundPath, before.KaraokeBackgroundPath);
  EXPECT_EQ(after.KaraokeBackgroundPicture, before.KaraokeBackgroundPicture);
  EXPECT_TRUE(after.BannerPicture.isNull());
  EXPECT_EQ(after.BottomBar, before.BottomBar);
  EXPECT_EQ(after.NoteHeadPictures[8], before.NoteHeadPictures[8]);
  EXPECT_EQ(after.fav_and_ytb, before.fav_and_ytb);
  EXPECT_EQ(RandomImageList(), listBefore);

  // A file that is no picture fails the same way, at its own place.
  tb::testing::WriteBytes(Res() / "ytb.gif", "not a picture");
  SavePicture(Res() / "Nokar.gif", Qt::red, "PNG");
  s.Theme = 41;
  LoadInterfacePictures();
  EXPECT_THAT(Messages(), ElementsAre(kCorrupted, kCorrupted));
  EXPECT_EQ(after.ytb, before.ytb);
  EXPECT_EQ(after.Nokar, before.Nokar) << "the pictures after it are not read";
}

}  // namespace
}  // namespace tb
