// The tablet panel's opener.
#include "app/mainw/tablet_opener.h"

#include <QLabel>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "app/mainw/window_look.h"
#include "karaoke/karaoke_events.h"
#include "settings/program_settings.h"

namespace tb {

// Builds the touch panel's picture and button, and opens the panel when the button is clicked. The
// picture's events go through the main window's event filter, while the button stays hidden until
// an event or a caller shows it. Create has to run first, because the placing and showing methods
// use the widgets unchecked.
void TabletOpener::Create() {
  ImageTablet = look::MakeImage(&main_, {992, 100, 32, 32});
  ImageTablet->installEventFilter(&main_);
  CommandTablet = new QPushButton(&main_);
  CommandTablet->setGeometry(992, 132, 32, 24);
  CommandTablet->hide();
  QObject::connect(CommandTablet, &QPushButton::clicked, &main_, [this] { CommandTablet_Click(); });
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ShowTabletButtonRequested, CommandTablet, &QWidget::show);
}

void TabletOpener::CommandTablet_Click() {
  pad_.LoadPadWindow();
  tablet_.Open();
  // The notice timer's tick hides the panel again.
  if (Settings().hideT) notify_.EnableTimerNotify();
  if (list_.ListShown()) layout_.Move_barraAccordi();
}

// With a picture 32 wide and a width of 1024, mode 0 gives x = 992. Another mode leaves the
// picture alone, yet the button still lines up with it.
void TabletOpener::PlaceAtSide(int32_t mode, int width) {
  if (mode >= 0 && mode <= 2) {
    look::MoveLeft(ImageTablet, mode == 0 ? width - ImageTablet->width() : 0);
    ImageTablet->setVisible(mode != 2);
  }
  look::MoveLeft(CommandTablet, ImageTablet->x());
}

void TabletOpener::ShowButton(bool shown) { CommandTablet->setVisible(shown); }

void TabletOpener::SetDisabled(bool disabled) { ImageTablet->setDisabled(disabled); }

void TabletOpener::ShowButtonInFront() {
  CommandTablet->show();
  CommandTablet->raise();
}

}  // namespace tb
