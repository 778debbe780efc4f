// What the tablet panel asks of the window.
#include "app/mainw/mainw.h"
#include "settings/program_settings.h"

namespace tb {

void WindowWiring::ConnectTabletPanel() {
  QObject::connect(&main_.Tablet, &TabletPanel::KeySent, &main_, [this](int key, int shift) {
    int16_t code = int16_t(key);
    main_.Keys.HandleKeyCommand(code, int16_t(shift));
  });
  QObject::connect(&main_.Tablet, &TabletPanel::LoadFromListRequested, &main_, [this] { main_.Road.loadFromList(); });
  QObject::connect(&main_.Tablet, &TabletPanel::PageRequested, &main_,
                   [this](int direction) { main_.SongList.PageSongGrid(direction, main_.OuterFrame.OuterWidthTwips()); });
  QObject::connect(&main_.Tablet, &TabletPanel::ButtonDone, &main_, [this] { TabletButtonDone(); });
  QObject::connect(&main_.Tablet, &TabletPanel::Closed, &main_.Pad, &PadWindowPanel::SyncPadWindow);
}

// Whatever a tablet button did, the keyboard goes back to the window and a self-hiding
// panel waits its three seconds again.
void WindowWiring::TabletButtonDone() {
  keysBack_();
  if (Settings().hideT) main_.Notify.RestartWait();
}

}  // namespace tb
