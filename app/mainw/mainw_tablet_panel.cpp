// What the tablet panel asks of the window.
#include "app/mainw/mainw.h"
#include "settings/program_settings.h"

namespace tb {

void WindowWiring::ConnectTabletPanel() {
  QObject::connect(&main_.Tablet, &TabletPanel::KeySent, &main_, [&keys = main_.Keys](int key, int shift) {
    int16_t code = int16_t(key);
    keys.HandleKeyCommand(code, int16_t(shift));
  });
  QObject::connect(&main_.Tablet, &TabletPanel::LoadFromListRequested, &main_, [&road = main_.Road] { road.loadFromList(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PageRequested, &main_,
                   [&list = main_.SongList, &frame = main_.OuterFrame](int direction) {
                     list.PageSongGrid(direction, frame.OuterWidthTwips());
                   });
  // Whatever a tablet button did, the keyboard goes back to the window and a self-hiding
  // panel waits its three seconds again.
  QObject::connect(&main_.Tablet, &TabletPanel::ButtonDone, &main_, [this, &notify = main_.Notify] {
    keysBack_();
    if (Settings().hideT) notify.RestartWait();
  });
  QObject::connect(&main_.Tablet, &TabletPanel::Closed, &main_.Pad, &PadWindowPanel::SyncPadWindow);
}

}  // namespace tb
