#include "core/waiting_view.h"

namespace tb {
namespace {
WaitingView* g_view = nullptr;  // UI thread only, like the window behind it
}  // namespace

void SetWaitingView(WaitingView* view) { g_view = view; }
WaitingView* GetWaitingView() { return g_view; }

void ShowWaiting(const std::string& title, const std::string& description, int mode,
                 bool showClose) {
  if (g_view) g_view->ShowWaiting(title, description, mode, showClose);
}

bool IsWaitingShown() { return g_view && g_view->IsWaitingShown(); }

}  // namespace tb
