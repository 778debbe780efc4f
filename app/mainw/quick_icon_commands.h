#pragma once
#include <cstdint>
#include <string>

namespace tb {

class Mainw;

// What the quick-icon bar's buttons run, on the window and through the menu host's items;
// a command whose window is still to come is not offered.
class QuickIconCommands {
 public:
  explicit QuickIconCommands(Mainw& main) : main_(main) {}
  void RefreshQuickIcons();
  void ExecuteQuickIconCommand(uint8_t command, const std::string& argument);
  bool QuickCommandAvailable(uint8_t command);

 private:
  Mainw& main_;
};

}  // namespace tb
