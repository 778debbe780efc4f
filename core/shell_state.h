#pragma once
#include <string>

namespace tb {

// The program-wide values of the start-up, the main window's life and the exit, fixed by
// the start-up and read by the windows.
struct ShellState {
  bool SynthEdition = true;
  std::string EditionName = "Tamboro Pro Vivod";
  // The process's command line: its arguments joined by blanks, as one text.
  std::string CommandLine;
  // True where the Direct3D lyric views cannot be used; platform/scene stands in for them here.
  bool DirectXUnavailable = false;
  bool FullScreenMode = false;
  bool MainWindowCreated = false;    // the main window's load got as far as its copy-data hook
  bool SafeMode = false;             // command line "p" or Ctrl held while the window loads
  bool MainWindowShownFlag = false;  // the end of the first activation
  bool ProgramClosingFlag = false;   // the exit is confirmed; never cleared
  bool QuitWithoutAskingFlag = false;  // an installer or updater was started: ask nothing
  bool ChordLinesPendingFlag = false;  // a forwarded file was opened: rebuild the chord lines
  void reset() { *this = ShellState{}; }
};
ShellState& Shell();  // the one instance

}  // namespace tb
