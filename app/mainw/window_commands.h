#pragma once
#include "core/commands.h"

namespace tb {

class LyricAreaPanel;
class Mainw;

// The one door of the program's named commands: the window's keys, quick icons, tablet and
// transport row hand their commands to it as the remote does. Each command acts on the song
// player and the engines, and on a panel only through what the panel offers.
class WindowCommands : public CommandDispatcher {
 public:
  // lyric: the lyric area, whose logo tells that no song shows and whose sink takes the keys
  // back after a transport command.
  WindowCommands(Mainw& main, LyricAreaPanel& lyric) : main_(main), lyric_(lyric) {}
  void Run(const Command& command) override;

 private:
  // The logo shown over a MIDI song: no song stands behind the buttons.
  bool NoSongShown() const;
  void PauseResume();
  void Seek(bool forward);
  void StepKey(int step);
  Mainw& main_;
  LyricAreaPanel& lyric_;
};

}  // namespace tb
