#pragma once
#include "platform/os/shared_library.h"
#include <fluidsynth.h>

// FluidSynth comes with SDL2, Wayland, X, GLib and libinstpatch, some twenty libraries: it is
// mapped when the synth or a SoundFont is first needed (the program's start maps it ahead, on
// a worker). Every call goes through the functions bound here.
namespace tb::synth {

#define TB_FLUID_FUNCTIONS(X) \
  X(delete_fluid_settings) X(delete_fluid_synth) X(fluid_is_soundfont) X(fluid_preset_get_banknum) \
  X(fluid_preset_get_name) X(fluid_preset_get_num) X(fluid_set_log_function) \
  X(fluid_settings_getnum_range) X(fluid_settings_setint) X(fluid_settings_setnum) \
  X(fluid_sfont_iteration_next) X(fluid_sfont_iteration_start) X(fluid_synth_bank_select) \
  X(fluid_synth_cc) X(fluid_synth_channel_pressure) X(fluid_synth_get_gen) \
  X(fluid_synth_get_sfont_by_id) X(fluid_synth_get_voicelist) X(fluid_synth_key_pressure) \
  X(fluid_synth_noteoff) X(fluid_synth_noteon) X(fluid_synth_pitch_bend) X(fluid_synth_process) \
  X(fluid_synth_program_change) X(fluid_synth_set_channel_type) \
  X(fluid_synth_set_chorus_group_level) X(fluid_synth_set_gen) X(fluid_synth_set_polyphony) \
  X(fluid_synth_set_reverb_group_damp) X(fluid_synth_set_reverb_group_level) \
  X(fluid_synth_set_reverb_group_roomsize) X(fluid_synth_set_reverb_group_width) \
  X(fluid_synth_sfload) X(fluid_synth_sfunload) X(fluid_synth_sysex) X(fluid_voice_gen_incr) X(fluid_voice_get_channel) \
  X(fluid_voice_get_id) X(fluid_voice_get_key) X(new_fluid_settings) X(new_fluid_synth) \
  X(new_fluid_defsfloader) X(fluid_synth_get_settings) X(fluid_sfloader_set_callbacks) \
  X(fluid_synth_add_sfloader) X(fluid_synth_get_channel_preset) X(fluid_synth_sfcount)

struct FluidLibrary {
  TB_FLUID_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Bound at the first call, on any thread; nothing when libfluidsynth cannot be had. Once bound
// a call takes no lock, so the audio callback may make it.
const FluidLibrary* BoundFluid();
// Only where BoundFluid answered: a synth or settings made through it exist.
inline const FluidLibrary& Fluid() { return *BoundFluid(); }

}  // namespace tb::synth
