#pragma once
// For tests only: fake web browsers on a PATH of their own.
#include <string>
#include <string_view>

#include "testing/env_var.h"
#include "testing/temp_folder.h"

namespace tb::testing {

// While it lives, PATH holds only its folder. Each browser added is a script there that
// writes "<name> <address>" as a line of a log.
class FakeBrowsers {
 public:
  FakeBrowsers();

  // Adds the browser `name` and gives its full path.
  std::string Add(std::string_view name);

  // The log once its first line is there and no browser started so far still runs, so a
  // second browser started beside the first has written its line too. A browser started
  // detached has its process by the time the start returns, which is what makes this hold.
  std::string Opened() const;

 private:
  bool AnyRunning() const;
  TempFolder folder_{"tb_browsers"};
  EnvVar path_;
};

}  // namespace tb::testing
