#pragma once
// The program's named commands as values. A key, a quick icon, a menu item, a phone and a
// song event each hand one to the one door; the main window runs them.
#include <cstdint>

#include "core/interface_slot.h"

namespace tb {

enum class CommandName : uint8_t {
  Play,              // the loaded song from its beginning
  PauseResume,
  PlayOrPause,       // a stopped song plays, another pauses or plays on
  Stop,
  Next,              // the booked song loads, or with none booked the song stops
  PlayBooked,        // the booked song loads; nothing with none booked
  StopAfterCurrent,  // nothing follows the current song
  Rewind,
  FastForward,
  Mix,               // the crossfade into the booked song
  Fade,              // the song fades out
  MicOrSecondTrack,  // the second track's mute, or the melody's when there is none
  SoloDrums,
  SoloBassAndDrums,
  UnmuteAll,
  SongVolume,        // number: the step, in percent
  Tempo,             // number: one step down (-1) or up (1)
  TransposeUp,
  TransposeDown,
};

struct Command {
  CommandName name;
  int32_t number = 0;
};

class CommandDispatcher {
 public:
  virtual ~CommandDispatcher() = default;
  virtual void Run(const Command& command) = 0;
};

extern InterfaceSlot<CommandDispatcher> CommandDoor;

inline void RunCommand(CommandName name, int32_t number = 0) { CommandDoor.Get().Run({name, number}); }

}  // namespace tb
