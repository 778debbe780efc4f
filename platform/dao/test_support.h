#pragma once
// For tests only.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/dao/dao_value.h"
#include "platform/os/process.h"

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

// Another process (the sqlite3 tool) holding a database file in an exclusive transaction
// from the constructor's return until the destructor.
class OutsideLock {
 public:
  explicit OutsideLock(const std::string& path) {
    tool_.PipeInput();
    if (tool_.Start({"sqlite3", path}).error != 0) throw std::runtime_error("the sqlite3 tool does not start");
    const std::string script = "BEGIN EXCLUSIVE;\nSELECT 'held';\n";
    tool_.WriteInput(script.data(), script.size());
    std::string said;
    char buffer[64];
    size_t got = 0;
    while (said.find("held") == std::string::npos) {
      if (tool_.Read(buffer, sizeof buffer, &got, -1) != os::ConsoleProcess::ReadStatus::Data)
        throw std::runtime_error("the sqlite3 tool ended: " + said);
      said.append(buffer, got);
    }
  }
  ~OutsideLock() {
    tool_.CloseInput();
    tool_.WaitForExit(-1);
  }
  OutsideLock(const OutsideLock&) = delete;
  OutsideLock& operator=(const OutsideLock&) = delete;

 private:
  os::ConsoleProcess tool_;
};

}  // namespace tb::dao::testing
