/*
 * Hands the MIDI engine's sound requests on to the remap tables and the free functions, giving
 * back unchanged any program or bank that does not fit a byte.
 */
#include "sound/channel_sounds.h"

#include "sound/default_channel_sounds.h"
#include "sound/sound_remap.h"
#include "sound/user_sounds.h"

namespace tb {

std::pair<int, int> SoundTablesSide::RemapProgram(int program, int bankMsb, bool drum) {
  // Only a song's bytes can match a table entry.
  if (program < 0 || program > 255 || bankMsb < 0 || bankMsb > 255) return {program, bankMsb};
  return SoundRemap().RemapProgram(static_cast<uint8_t>(program), static_cast<uint8_t>(bankMsb), drum);
}

// Without tb:: the name would find this member and call itself endlessly.
void SoundTablesSide::SendUserSound(int channel, int userSound) { tb::SendUserSound(channel, userSound); }

void SoundTablesSide::SendDefaultChannelSounds(int set) { tb::SendDefaultChannelSounds(set); }

}  // namespace tb
