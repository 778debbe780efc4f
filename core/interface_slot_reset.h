#pragma once

namespace tb {

// Takes every interface slot's registration back, as before the start-up: the test entries
// run it before each test.
void UnregisterAllInterfaces();

}  // namespace tb
