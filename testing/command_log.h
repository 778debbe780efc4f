#pragma once
// The door of the named commands, for a test: it keeps the commands handed to it, in order.
#include <vector>

#include "core/commands.h"

namespace tb::testing {

class CommandLog : public CommandDispatcher {
 public:
  void Run(const Command& command) override { names.push_back(command.name); }
  std::vector<CommandName> names;

 private:
  InterfaceSlot<CommandDispatcher>::Scoped door_ = CommandDoor.Register(this);
};

}  // namespace tb::testing
