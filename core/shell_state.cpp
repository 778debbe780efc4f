#include "core/shell_state.h"

namespace tb {

ShellState& Shell() {
  static ShellState state;
  return state;
}

}  // namespace tb
