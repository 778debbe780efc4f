#include "core/ui_state.h"

#include "core/program_reset.h"

namespace tb {

UiState& Ui() {
  static UiState state;
  return state;
}
const ProgramStateReset kUiReset("Ui", [] { Ui().reset(); });

}  // namespace tb
