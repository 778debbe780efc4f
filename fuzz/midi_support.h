#pragma once
// What the MIDI harnesses share: the karaoke engine's texts kept as they come, for the song
// import, and MIDI ports that record what reaches them.
#include <memory>
#include <string>

#include "midi/engine_interfaces.h"
#include "midi/output_router.h"
#include "platform/midi/midi_out.h"
#include "settings/default_settings.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb::fuzz {

class PlainKaraokeTexts : public KaraokeTexts {
 public:
  std::string MaskRightsText(const std::string& text) override { return text; }
};

inline void RegisterImportNeighbours() {
  static PlainKaraokeTexts texts;
  KaraokeTextsSlot.Set(&texts);
}

// The default options with the output going to two recording MIDI ports, opened.
inline NullMidiBackend* OpenRecordingPorts() {
  SetDefaultOptions(0);
  ProgramSettings& o = Settings();
  o.SoundFonts = false;
  o.vstiout = false;
  o.allowMMout = true;
  DeriveRoutingSettings();
  auto backend = std::make_unique<NullMidiBackend>(2);
  NullMidiBackend* ports = backend.get();
  SetMidiPortBackend(std::move(backend));
  OpenMidiOutputs();
  return ports;
}

}  // namespace tb::fuzz
