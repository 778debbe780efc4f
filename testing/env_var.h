#pragma once
// For tests only: an environment variable set for one test.
#include <optional>
#include <string>

namespace tb::testing {

// Sets (or, given nullptr, removes) an environment variable for its lifetime and then puts
// the old value back. Time zone rules are read again both times, for tests that set TZ.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value);
  ~EnvVar();
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tb::testing
