#pragma once
#include <cstdint>
#include <string>

#include "core/interface_slot.h"

namespace tb {

// The MIDI engine's mutes, which the song load sets from the stored list.
class SongLoadMutes {
 public:
  virtual ~SongLoadMutes() = default;
  virtual void ApplyChannelMuteList(const std::string& list) = 0;
  virtual void UnmuteAllChannels() = 0;
  virtual void MarkMelodyChannelMuted(const std::string& list) = 0;
};
extern InterfaceSlot<SongLoadMutes> SongLoadMutesSlot;

// The MIDI engine's own mutes, as the start-up registers them.
class MidiEngineMutes : public SongLoadMutes {
 public:
  void ApplyChannelMuteList(const std::string& list) override;
  void UnmuteAllChannels() override;
  void MarkMelodyChannelMuted(const std::string& list) override;
};

}  // namespace tb
