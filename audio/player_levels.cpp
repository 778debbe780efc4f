#include "audio/player_levels.h"

#include <algorithm>

#include "audio/audio_song_state.h"
#include "settings/program_settings.h"

namespace tb {

int16_t& LastAudioBalance() {
  static int16_t balance = 0;
  return balance;
}

void SetAudioPlayerVolume(int16_t player, int16_t level, int16_t trackPercent) {
  const auto& o = Settings();
  if (!AudioState().MultitrackLoaded) MultitrackScale() = 100;
  float value;
  // Every player but the second track and the background songs takes the multitrack scale.
  if ((player >= kSongPlayerA && player < kSecondTrackPlayer) ||
      (player > kBackgroundPlayer && player < kAudioPlayerCount)) {
    value = level * float(o.AudioMVOL) / 100.0f * float(MultitrackScale()) / 100.0f;
    if (trackPercent >= 0 && !AudioRun().SafeMode) value = value * trackPercent / 100.0f;
  } else if (player == kSecondTrackPlayer) {
    value = float(int16_t(level * o.AudioMVOL2)) / 100.0f;
  } else if (player == kBackgroundPlayer) {
    value = float(int16_t(level * o.AudioMVOL)) / 100.0f;
  } else {
    return;
  }
  if (AudioRun().SafeMode)
    Viz3od().SetVolumeSafeMode(player, value, 0);
  else
    Viz3od().SetVolume(player, value, 0);
}

void SetAudioPlayerBalance(int16_t player, int16_t& balance) {
  balance = std::clamp<int16_t>(balance, -50, 50);
  if (Viz3od().BalanceOf(player) != float(balance)) Viz3od().SetBalance(player, float(balance));
  LastAudioBalance() = balance;
}

}  // namespace tb
