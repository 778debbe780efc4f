#include "platform/synth/memory_soundfont.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/synth/fluid_library.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/synth/soundfont_presets.h"

namespace tb::synth {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Synth {
  Synth() {
    Fluid().fluid_settings_setint(settings, "synth.reverb.active", 0);
    synth = Fluid().new_fluid_synth(settings);
    AddMemoryLoader(synth);
  }
  ~Synth() {
    Fluid().delete_fluid_synth(synth);
    Fluid().delete_fluid_settings(settings);
  }
  const FluidLibrary* library = BoundFluid();  // bound first: the members below call through it
  fluid_settings_t* settings = Fluid().new_fluid_settings();
  fluid_synth_t* synth = nullptr;
};

TEST(MemorySoundFont, LoadsFromTheBytesAndRefusesWhatIsNoSoundFont) {
  const std::string bytes = ReadWhole(kDefaultSoundFont);
  ASSERT_TRUE(LooksLikeSoundFont(bytes));
  Synth s;
  const int id = LoadSoundFontBytes(s.synth, bytes, 1);
  ASSERT_GE(id, 0);
  const std::string first = ReadSoundFontPresets(kDefaultSoundFont)[{0, 0}];
  EXPECT_EQ(std::string(Fluid().fluid_preset_get_name(Fluid().fluid_synth_get_channel_preset(s.synth, 0))), first);
  // A head that promises a SoundFont but stops short, and bytes of another kind.
  for (const std::string& bad : {bytes.substr(0, 4096), std::string("RIFF\0\0\0\0sfbk", 12), std::string("MThd")})
    EXPECT_EQ(LoadSoundFontBytes(s.synth, bad, 1), -1) << bad.size();
  EXPECT_EQ(Fluid().fluid_synth_sfcount(s.synth), 1);
}

TEST(MemorySoundFont, ANameOfOursOpensOnlyWhileItsBytesAreLoading) {
  // The name of bytes that are not being loaded (a path a user could type) reads nothing.
  const std::string bytes = ReadWhole(kDefaultSoundFont);
  char name[64];
  std::snprintf(name, sizeof name, "&tb-memory-sf2:%" PRIxPTR, reinterpret_cast<uintptr_t>(&bytes));
  Synth s;
  EXPECT_EQ(Fluid().fluid_synth_sfload(s.synth, name, 1), FLUID_FAILED);
  // Files still load beside it, through FluidSynth's own loader.
  EXPECT_NE(Fluid().fluid_synth_sfload(s.synth, kDefaultSoundFont, 1), FLUID_FAILED);
}

TEST(MemorySoundFont, ARendererPlaysFromMemory) {
  auto bytes = std::make_shared<const std::string>(ReadWhole(kDefaultSoundFont));
  FluidRenderer r;
  ASSERT_TRUE(r.StartSources(std::vector<SoundFontSource>{{"", bytes}}, 16, 44100));
  EXPECT_EQ(r.LoadedSoundFonts(), 1);
  const uint8_t note[3] = {0x90, 69, 110};
  ASSERT_TRUE(r.SendMidi(note, 3));
  std::vector<float> out(2 * 4096);
  float peak = 0;
  for (int i = 0; i < 8; ++i) {
    r.Render(out.data(), 4096);
    for (float v : out) peak = std::max(peak, std::fabs(v));
  }
  EXPECT_GT(peak, 0.01f);
  // Bytes that are no SoundFont: the default SoundFont stands in.
  ASSERT_TRUE(r.StartSources(std::vector<SoundFontSource>{{"", std::make_shared<const std::string>("MThd")}}, 16));
  EXPECT_EQ(r.LoadedSoundFonts(), 0);
  EXPECT_EQ(ReadSoundFontPresets(bytes), ReadSoundFontPresets(kDefaultSoundFont));
}

}  // namespace
}  // namespace tb::synth
