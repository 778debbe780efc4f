#include "testing/env_var.h"

#include <stdlib.h>
#include <time.h>

#include <cstdlib>

namespace tb::testing {

EnvVar::EnvVar(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  ::tzset();
}

EnvVar::~EnvVar() {
  if (old_) ::setenv(name_.c_str(), old_->c_str(), 1); else ::unsetenv(name_.c_str());
  ::tzset();
}

}  // namespace tb::testing
