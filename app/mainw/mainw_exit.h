#pragma once

namespace tb {

class Mainw;

// The one way out of the program.
class ProgramExit {
 public:
  explicit ProgramExit(Mainw& main) : main_(main) {}
  // Asks (stdMsgBox: the system's box, else the program's own), then shuts everything down
  // and ends the event loop.
  void ExitProgram(bool stdMsgBox);

 private:
  Mainw& main_;
};

}  // namespace tb
