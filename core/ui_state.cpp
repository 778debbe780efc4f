#include "core/ui_state.h"

namespace tb {

UiState& Ui() {
  static UiState state;
  return state;
}

}  // namespace tb
