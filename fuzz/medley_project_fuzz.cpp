// A medley project file: every slot it gives holds values the window can set and a path
// that fits its record, and what it gives saves and reads back the same.
#include <string>

#include "medley/medley_project.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tb::medley;
  static const std::string path = tb::fuzz::ScratchPath("project.tmpj");
  tb::fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  MedleyProject p;
  std::string error;
  if (!ReadMedleyProject(path, &p, &error)) return 0;
  MedleyState state;
  for (size_t i = 0; i < p.records.size(); ++i) {
    if (!p.records[i]) continue;
    const MedleyTrack& t = *p.records[i];
    TB_FUZZ_CHECK(t.TrackFilePath.size() <= kProjectPathBytes);
    TB_FUZZ_CHECK(t.FadeInMs >= 0 && t.FadeInMs <= 5000 && t.FadeOutMs >= 0 && t.FadeOutMs <= 5000);
    TB_FUZZ_CHECK(t.PartStartMs >= 0 && t.PartEndMs >= -1);
    state.MedleyTracks[i] = t;
  }
  const std::optional<std::string> bytes = BuildMedleyProject(state, &error);
  TB_FUZZ_CHECK(bytes.has_value());
  const MedleyProject again = ParseMedleyProject(*bytes);
  for (size_t i = 0; i < p.records.size(); ++i) {
    const MedleyTrack& t = p.records[i] ? *p.records[i] : MedleyTrack{};
    TB_FUZZ_CHECK(again.records[i].has_value());
    TB_FUZZ_CHECK(again.records[i]->TrackFilePath == t.TrackFilePath && again.records[i]->FadeInMs == t.FadeInMs &&
                  again.records[i]->PartEndMs == t.PartEndMs && again.records[i]->PitchSemitones == t.PitchSemitones);
  }
  return 0;
}
