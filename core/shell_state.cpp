#include "core/shell_state.h"

#include "core/program_reset.h"

namespace tb {

ShellState& Shell() {
  static ShellState state;
  return state;
}
const ProgramStateReset kShellReset("Shell", [] { Shell().reset(); });

}  // namespace tb
