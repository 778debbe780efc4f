#include "core/helper_app_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/http_requests.h"
#include "platform/os/special_folders.h"
#include "platform/os/temporary_files.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string Sh(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class HelperAppConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    os::SetProgramFolder(dir_.path());
    Sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=duration=2 -ac 2 '" + Source() + "'");
    std::ofstream(Target()) << "old";
  }
  void TearDown() override {
    os::SetProgramFolder("");
    StopRequested = false;
  }
  std::string Source() const { return dir_.Path("song.wav"); }
  std::string Target() const { return dir_.Path("song.mp3"); }
  // A converter of the test's own in the program's place.
  void StandIn(const std::string& script) const {
    const std::string path = dir_.Path("tbconverter");
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  bool Convert(int* pumps = nullptr) {
    return ConvertAudioWithHelperApp(Source(), Target(), 6, [pumps] {
      if (pumps) ++*pumps;
    });
  }
  bool LeftNothing() const {
    std::error_code ec;
    return !fs::exists(dir_.Path("tbconverter.par")) && (!fs::exists(dir_.Path("TMP")) || fs::is_empty(dir_.Path("TMP"), ec));
  }
  // A stand-in's line that writes text to the job's output work file.
  static std::string WriteOutput(const std::string& text) {
    return "echo " + text + " > \"$(cut -d'|' -f2 \"$(dirname \"$0\")/tbconverter.par\")\"";
  }
  testing::TempFolder dir_{"helper_app"};
  testing::RecordingDialogBox dialogs_;
};

TEST_F(HelperAppConversion, TheConverterBesideTheProgramWritesTheTarget) {
  fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "tbconverter", dir_.Path("tbconverter"));
  int pumps = 0;
  std::string why;
  ASSERT_TRUE(ConvertAudioWithHelperApp(Source(), Target(), 6, [&pumps] { ++pumps; }, &why)) << why;
  EXPECT_GT(pumps, 0) << "the windows stay live";
  EXPECT_EQ(Sh("ffprobe -v error -show_entries stream=codec_name,bit_rate -of csv=p=0 '" + Target() + "'"), "mp3,128000");
  EXPECT_TRUE(LeftNothing());
}

TEST_F(HelperAppConversion, TheJobIsWrittenAsTheConverterReadsIt) {
  StandIn("cp \"$(dirname \"$0\")/tbconverter.par\" \"$(dirname \"$0\")/job.txt\"; rm \"$(dirname \"$0\")/tbconverter.par\"; exit 1");
  EXPECT_FALSE(Convert());
  const std::string folder = dir_.path();
  // Work files of this run's own, named as every temporary of ours so the sweep knows them.
  const std::string tmp = folder + "/TMP/" + std::string(os::kTemporaryPrefix);
  EXPECT_THAT(testing::ReadBytes(dir_.Path("job.txt")),
              ::testing::MatchesRegex(tmp + "[^|/]*\\.tmpfin\\.tmp\\|" + tmp + "[^|/]*\\.tmpfout\\.tmp\\|" + folder + "\\|6\r\n"));
  EXPECT_TRUE(LeftNothing());
}

// Installed, the program folder is not written: the job and the work files are in the user's
// copy, where the converter beside the program reads them.
TEST_F(HelperAppConversion, AnInstalledProgramHandsTheJobOverInTheUsersCopy) {
  testing::TempFolder data{"helper_app_data"};
  testing::EnvVar xdg{"XDG_DATA_HOME", data.path().c_str()};
  std::ofstream(dir_.Path(os::kInstalledMark)) << "";
  const std::string copy = data.Path("TamboroPro");
  StandIn("job=" + copy + "/tbconverter.par; echo converted > \"$(cut -d'|' -f2 $job)\"; rm $job");
  ASSERT_TRUE(Convert());
  EXPECT_EQ(testing::ReadBytes(Target()), "converted\n");
  EXPECT_TRUE(fs::is_empty(copy + "/TMP"));
  EXPECT_FALSE(fs::exists(dir_.Path("TMP")));
  fs::remove(dir_.Path(os::kInstalledMark));
}

// Without status 0 nothing is copied, whatever the converter left; a stop ends it.
TEST_F(HelperAppConversion, OnlyAFinishedConversionReplacesTheTarget) {
  const struct {
    const char* what;
    std::string script;
    bool stop;
    const char* message;
  } cases[] = {
      {"a failure", WriteOutput("partial") + "; exit 3", false, "The converter ended with error 3"},
      {"a stop", WriteOutput("partial") + "; exec sleep 60", true, "The converter was stopped before it ended"},
  };
  for (const auto& c : cases) {
    StandIn(c.script);
    StopRequested = c.stop;
    EXPECT_FALSE(Convert()) << c.what;
    std::ofstream(Target()) << "old";
    StandIn(c.script);
    std::string why;
    EXPECT_FALSE(ConvertAudioWithHelperApp(Source(), Target(), 6, nullptr, &why)) << c.what;
    EXPECT_EQ(why, c.message);
    EXPECT_EQ(testing::ReadBytes(Target()), "old") << c.what;
    EXPECT_TRUE(LeftNothing()) << c.what;
  }
  StopRequested = false;
  fs::remove(dir_.Path("tbconverter"));
  EXPECT_FALSE(Convert());
  ASSERT_EQ(dialogs_.calls.size(), 1u);
  EXPECT_EQ(dialogs_.calls[0].text, "Error in module " + dir_.Path("tbconverter"));
  std::string why;  // told to the caller, who may be a worker, and not by a box
  EXPECT_FALSE(ConvertAudioWithHelperApp(Source(), Target(), 6, nullptr, &why));
  EXPECT_EQ(why, "Error in module " + dir_.Path("tbconverter"));
  EXPECT_EQ(dialogs_.calls.size(), 1u);
}

}  // namespace
}  // namespace tb
