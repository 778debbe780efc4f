#pragma once
#include <string>

namespace tb {

class Mainw;

// The commands that open a song from a file outside the database: one file by its ending, or
// the main file of a multitrack folder.
class OpenFileCommands {
 public:
  explicit OpenFileCommands(Mainw& main) : main_(main) {}
  // The file dialog, then the file loads by its ending (app/mainw/mainw_open_file.cpp).
  void CmdLOADFILE_Click();
  static std::string LoadFileFilter();
  // The multitrack load command (app/mainw/mainw_multitrack_load.cpp).
  void cmdLOADMULTIRACK_click();

 private:
  Mainw& main_;
};

}  // namespace tb
