#include "karaoke/sync_edit_list.h"

namespace tb {

SyncEditListModel& SyncEditList() {
  static SyncEditListModel list;
  return list;
}

}  // namespace tb
