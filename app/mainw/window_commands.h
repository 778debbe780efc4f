#pragma once
#include "core/commands.h"

namespace tb {

class CrossfadePanel;
class LyricAreaPanel;
class MixerPanel;
class TempoKeyPanel;

// The one door of the program's named commands: the window's keys, quick icons, tablet and
// transport row hand their commands to it as the remote does. Each command acts on the song
// player and the engines, and on a panel only through what the panel offers.
class WindowCommands : public CommandDispatcher {
 public:
  // lyric: the lyric area, whose logo tells that no song shows and whose sink takes the keys
  // back after a transport command; mixing: the crossfade and fade-out; mixer: the melody's
  // mute; tempoKey: the tempo steps.
  WindowCommands(LyricAreaPanel& lyric, CrossfadePanel& mixing, MixerPanel& mixer, TempoKeyPanel& tempoKey)
      : lyric_(lyric), mixing_(mixing), mixer_(mixer), tempoKey_(tempoKey) {}
  void Run(const Command& command) override;

 private:
  // The logo shown over a MIDI song: no song stands behind the buttons.
  bool NoSongShown() const;
  void pause_resume();
  void Seek(bool forward);
  LyricAreaPanel& lyric_;
  CrossfadePanel& mixing_;
  MixerPanel& mixer_;
  TempoKeyPanel& tempoKey_;
};

}  // namespace tb
