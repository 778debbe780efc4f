#include "sound/user_sound_editor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "midi/output_router.h"
#include "midi/song_model.h"

namespace tb {

void SendEditorSound(int c, const UserSoundRecord& sound) {
  if (c < 1 || c > 16) return;
  const auto control = static_cast<uint8_t>(0xB0 + c - 1);
  // The record's parameters 1..6 and 8; parameter 7 (controller 78) stays out of the test.
  constexpr std::pair<uint8_t, size_t> kSent[] = {{71, 0}, {74, 1}, {73, 2}, {72, 3}, {75, 4}, {77, 5}, {76, 7}};
  for (const auto& [controller, parameter] : kSent) {
    SendMidiShort(control, controller, sound.Controllers[parameter] & 0x7F, false);
  }
  SendMidiShort(control, 0, sound.BankMsb & 0x7F, false);
  SendMidiShort(control, 32, sound.BankLsb & 0x7F, false);
  SendMidiShort(static_cast<uint8_t>(0xC0 + c - 1), sound.Program & 0x7F, 0, false);
}

bool StoreUserSound(int n, UserSoundRecord sound) {
  if (n < 1 || n > kUserSoundCount) return false;
  sound.Name.resize(32, ' ');
  {
    std::lock_guard lock(EngineMutex());
    UserSounds().Sounds[size_t(n)] = sound;
  }
  if (!SaveUserSounds()) return false;
  LoadUserSounds();
  return true;
}

EditorTestNote EditorTestNoteAt(int x, int y) {
  const auto at = [](double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 127.0)); };
  return {at(40 + 0.22 * x), at(30 + 1.5 * y)};
}

}  // namespace tb
