/*
 * Defines the one shared slot through which RunCommand reaches the dispatcher.
 */
#include "core/commands.h"

namespace tb {

InterfaceSlot<CommandDispatcher> CommandDoor("CommandDoor");

}  // namespace tb
