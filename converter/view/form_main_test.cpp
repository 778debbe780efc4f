#include "converter/view/form_main.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "cmake/reference_image.h"
#include "platform/os/test_support.h"
#include "testing/temp_folder.h"

namespace tb::converter {
namespace {

namespace fs = std::filesystem;

TEST(FormMainView, AtTheStartAndHalfWay) {
  testing::TempFolder dir{"converter_view"};
  FormMain form(dir.path() + "/");
  EXPECT_EQ(form.size(), QSize(414, 43));
  EXPECT_EQ(form.Label1->text(), "Please wait while converting in MP3");
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(form.grab().toImage(), "converter/view/testdata/form_main_0.png", &why)) << why;
  form.ProgressBar1->setValue(50);
  EXPECT_TRUE(testing::MatchesReference(form.grab().toImage(), "converter/view/testdata/form_main_50.png", &why)) << why;
}

// The program itself, on job files written by another program, in a folder of its own: the
// job file goes however it ends, the status is 0 only with the destination written. Every
// child starts through the program's own process starter: ThreadSanitizer cannot follow the
// clone QProcess starts children with, and ends the tests that start threads after it.
class Converter : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.Path("TMP"));
    fs::copy_file(QCoreApplication::applicationDirPath().toStdString() + "/tbconverter", Program());
  }
  std::string Program() const { return dir_.Path("tbconverter"); }
  std::string Job() const { return dir_.Path("tbconverter.par"); }
  static std::string Run(const std::vector<std::string>& argv) {
    return QByteArray::fromStdString(os::testing::RunProgram(argv).output).trimmed().toStdString();
  }
  // The job as the station writes it, from a Windows folder of another letter case.
  void WriteJob(const std::string& source, int quality) {
    const std::string station = "C:/Program Files/Tamboro";
    const std::string line = "c:/program files/tamboro/TMP/" + source + "|" + station + "/TMP/tmpfout.tmp|" + station + "|" +
                             std::to_string(quality);
    Run({"python3", "-c", "import sys; open(sys.argv[1], 'w', encoding='cp1252', newline='').write(sys.argv[2] + '\\r\\n')",
         Job(), line});
  }
  os::testing::ProgramRun Start() { return os::testing::RunProgram({Program()}, {"QT_QPA_PLATFORM=offscreen"}); }
  testing::TempFolder dir_{"converter_app"};
};

TEST_F(Converter, WritesEachQualityAndEndsWithoutItsJob) {
  Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=3", "-ac", "2", "-f", "wav",
       dir_.Path("TMP/tmpfin.tmp")});
  const std::vector<std::string> kProbe{"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,channels,bit_rate",
                                        "-of", "csv=p=0"};
  const struct {
    int quality;
    std::vector<std::string> check;
    const char* want;
  } cases[] = {
      {0, {"python3", "-c", "import wave,sys; w=wave.open(sys.argv[1]); print(w.getnchannels(), w.getsampwidth(), w.getframerate())"},
       "2 2 44100"},
      {2, kProbe, "mp3,1,32000"},
      {7, kProbe, "mp3,2,192000"},
  };
  for (const auto& c : cases) {
    WriteJob("tmpfin.tmp", c.quality);
    const os::testing::ProgramRun run = Start();
    EXPECT_EQ(run.exitCode, 0) << c.quality << run.output;
    EXPECT_FALSE(fs::exists(Job())) << c.quality;
    std::vector<std::string> check = c.check;
    check.push_back(dir_.Path("TMP/tmpfout.tmp"));
    EXPECT_EQ(Run(check), c.want) << c.quality;
  }
  // A job it cannot run: status 1, the job gone all the same, nothing written.
  fs::remove(dir_.Path("TMP/tmpfout.tmp"));
  WriteJob("missing.wav", 6);
  EXPECT_EQ(Start().exitCode, 1);
  EXPECT_FALSE(fs::exists(Job()));
  EXPECT_FALSE(fs::exists(dir_.Path("TMP/tmpfout.tmp")));
}

// The stop button ends a conversion under way: the job goes, the old destination stays.
TEST_F(Converter, TheStopButtonEndsTheRun) {
  const std::string source = dir_.Path("TMP/long.wav");
  Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=duration=120", "-ac", "2", source});
  std::ofstream(dir_.Path("TMP/tmpfout.tmp")) << "old";
  WriteJob("long.wav", 9);
  FormMain form(dir_.path() + "/");
  // The run turns the event loop between its blocks: the click comes from there.
  QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
    if (value > 0) form.Button1->click();
  });
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
  EXPECT_EQ(form.ExitCode(), 1);
  EXPECT_FALSE(fs::exists(Job()));
  std::ifstream in(dir_.Path("TMP/tmpfout.tmp"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

}  // namespace
}  // namespace tb::converter
