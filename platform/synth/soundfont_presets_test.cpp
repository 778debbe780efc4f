#include "platform/synth/soundfont_presets.h"

#include <gtest/gtest.h>

#include "platform/synth/fluid_renderer.h"

namespace tb::synth {
namespace {

TEST(SoundFontPresets, ReadsTheSameOnceTheSharedReaderIsEnded) {
  const PresetNames first = ReadSoundFontPresets(kDefaultSoundFont);
  ASSERT_FALSE(first.empty());
  EndSoundFontPresetReads();
  EndSoundFontPresetReads();  // none left to end
  EXPECT_EQ(ReadSoundFontPresets(kDefaultSoundFont), first);
  EXPECT_TRUE(ReadSoundFontPresets("/nonexistent/none.sf2").empty());
}

}  // namespace
}  // namespace tb::synth
