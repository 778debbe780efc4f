#pragma once
#include <string>

namespace tb {

// The "please wait" window that long operations put over everything (app/ registers it;
// tests register a fake). Engines only ever reach it through ShowWaiting below.
class WaitingView {
 public:
  virtual ~WaitingView() = default;
  virtual void ShowWaiting(const std::string& title, const std::string& description, int mode,
                           bool showClose) = 0;
  // True while the window is loaded: a caller that offered the close button stops its work
  // once the user has closed it.
  virtual bool IsWaitingShown() const = 0;
};

void SetWaitingView(WaitingView* view);
WaitingView* GetWaitingView();

// mode 0 shows or updates the window, mode -1 (true) unloads it, any other mode does nothing.
// Without a registered window nothing happens: a wait notice never stops an operation.
void ShowWaiting(const std::string& title, const std::string& description, int mode,
                 bool showClose);
bool IsWaitingShown();

}  // namespace tb
