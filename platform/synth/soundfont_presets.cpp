#include "platform/synth/soundfont_presets.h"

#include <mutex>
#include <utility>

#include "platform/synth/fluid_library.h"

namespace tb::synth {

namespace {

// Only the preset headers are wanted: the samples stay on disk, and a synth that never plays
// needs no voices, effects or mixing channels to be made for it.
fluid_synth_t* MakeReaderSynth() {
  fluid_settings_t* settings = Fluid().new_fluid_settings();
  if (!settings) return nullptr;
  Fluid().fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  Fluid().fluid_settings_setint(settings, "synth.polyphony", 1);
  Fluid().fluid_settings_setint(settings, "synth.midi-channels", 16);
  Fluid().fluid_settings_setint(settings, "synth.audio-groups", 1);
  Fluid().fluid_settings_setint(settings, "synth.effects-groups", 1);
  Fluid().fluid_settings_setint(settings, "synth.reverb.active", 0);
  Fluid().fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = Fluid().new_fluid_synth(settings);
  if (synth) AddMemoryLoader(synth);
  return synth;
}

// One synth serves every read, in turn, until EndSoundFontPresetReads: one made and ended for
// each file cost more than reading its preset headers.
std::mutex& ReaderTurn() {
  static std::mutex turn;
  return turn;
}
fluid_synth_t*& Reader() {
  static fluid_synth_t* synth = nullptr;
  return synth;
}

PresetNames ReadPresets(const std::string& path, const SoundFontBytes& bytes) {
  PresetNames names;
  if (!BoundFluid()) return names;
  std::lock_guard lock(ReaderTurn());
  if (!Reader()) Reader() = MakeReaderSynth();
  fluid_synth_t* const synth = Reader();
  if (!synth) return names;
  // The whole file is read once; the names are all that is kept of it. Bytes in memory take
  // the memory loader; a path, FluidSynth's own.
  const int id = bytes ? LoadSoundFontBytes(synth, *bytes, 0) : Fluid().fluid_synth_sfload(synth, path.c_str(), 0);
  if (id < 0) return names;
  if (fluid_sfont_t* sf = Fluid().fluid_synth_get_sfont_by_id(synth, id)) {
    Fluid().fluid_sfont_iteration_start(sf);
    while (fluid_preset_t* p = Fluid().fluid_sfont_iteration_next(sf)) {
      const char* name = Fluid().fluid_preset_get_name(p);
      names[{Fluid().fluid_preset_get_banknum(p), Fluid().fluid_preset_get_num(p)}] = name ? name : "";
    }
  }
  Fluid().fluid_synth_sfunload(synth, id, 0);
  return names;
}

}  // namespace

PresetNames ReadSoundFontPresets(const std::string& path) { return ReadPresets(path, nullptr); }

PresetNames ReadSoundFontPresets(const SoundFontBytes& bytes) { return bytes ? ReadPresets({}, bytes) : PresetNames{}; }

void EndSoundFontPresetReads() {
  std::lock_guard lock(ReaderTurn());
  if (fluid_synth_t* synth = std::exchange(Reader(), nullptr)) {
    fluid_settings_t* settings = Fluid().fluid_synth_get_settings(synth);
    Fluid().delete_fluid_synth(synth);
    Fluid().delete_fluid_settings(settings);
  }
}

}  // namespace tb::synth
