#pragma once
#include <string>
#include <string_view>

namespace tb {

// The error an error handler caught; number 0 means there is nothing to log.
struct PendingError {
  long number = 0;
  std::string description;
  std::string source;     // the component that raised it
  int lastDllError = 0;   // errno of the failing system call
};

// Appends one six-line entry to error_log.txt in the HISTORY folder, whole or not at all, even
// when the program is killed meanwhile. Nothing happens for number 0; a log that cannot be
// written drops the entry quietly.
void LogError(const PendingError& error, std::string_view extraInfo);
// The error last logged, kept for the developer console until it takes it; number 0 when
// none came since.
PendingError TakePendingError();

}  // namespace tb
