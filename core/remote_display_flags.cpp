#include "core/remote_display_flags.h"

#include "core/program_reset.h"

namespace tb {
namespace {

RemoteDisplayFlags g_flags;
const ProgramStateReset kResetFlags("core.remote_display_flags", [] { g_flags = {}; });

}  // namespace

RemoteDisplayFlags& RemoteDisplay() { return g_flags; }

}  // namespace tb
