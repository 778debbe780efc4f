#include "platform/audio/rtaudio_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/pulse_library.h"
#include "testing/loaded_libraries.h"

namespace tb::audio {
namespace {

// Which of RtAudio and libpulse this process has mapped, each followed by a space.
std::string MappedSoundLibraries() {
  std::string out;
  for (const char* name : {"librtaudio.so.6", "libpulse.so.0"})
    if (testing::Mapped(name)) out += std::string(name) + " ";
  return out;
}

// A start maps neither library: they come with the first binding, which gives both tables.
TEST(SoundLibraries, AreMappedOnlyOnceBound) {
  // In a process of its own: another test may have bound them already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto bind = [] {
    const std::string atStart = MappedSoundLibraries();
    BindAudioLibraries();
    std::fprintf(stderr, "[%s] [%s]\n", atStart.c_str(), MappedSoundLibraries().c_str());
    std::exit(BoundRtAudio() && BoundPulse() ? 0 : 1);
  };
  EXPECT_EXIT(bind(), ::testing::ExitedWithCode(0), "\\[\\] \\[librtaudio.so.6 libpulse.so.0 \\]");
}

}  // namespace
}  // namespace tb::audio
