#pragma once
// For tests only.
#include <functional>

#include "platform/dao/dao_value.h"

namespace tb::dao::testing {

// The Jet error number f raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DaoError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace tb::dao::testing
