#include "karaoke/sync_edit_list.h"

#include "core/program_reset.h"

namespace tb {

SyncEditListModel& SyncEditList() {
  static SyncEditListModel list;
  return list;
}
const ProgramStateReset kSyncEditListReset("SyncEditList", [] { SyncEditList().reset(); });

}  // namespace tb
