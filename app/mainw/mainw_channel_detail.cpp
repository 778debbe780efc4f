// The channel editor on the main window: opened from the mixer's strips and the quick
// volume bars, its solo and channel menus done by the channel menu.
#include <QStringList>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/mixer_label.h"
#include "core/ui_state.h"
#include "controls/ex_progress_bar.h"
#include "karaoke/area_layout.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/view/quick_volumes.h"
#include "sound/sound_events.h"

namespace tb {

// Builds the channel editor to the right of the mixer and ties it to the window. The window's
// SelectedChannel and the panel's own are separate fields, copied one way or the other as needed:
// opening and following write the panel's, showing and soloing write the window's. A double-click
// on a mixer strip opens the editor at its first page, while a click on a quick volume bar only
// switches an editor that is already visible.
void Mainw::CreateChannelDetail() {
  auto* panel = new ChannelDetailInterface(this);
  ChannelDetailInterface1 = panel;
  panel->move(FrameMixer->x() + FrameMixer->width(), FrameMixer->y());
  panel->MixerFrame = FrameMixer;
  panel->StripName = [this](int c) { return PCNG[size_t(c)]->text(); };
  panel->ShowSoundMenu = [this](const FamilyMenu& menu, const QPoint& topRight) {
    // Right-aligned on the button: the menu's width is that of its last showing.
    const int width = Browse().Menu("PopSuoni")->sizeHint().width();
    SoundMenuView& view = Browse();
    view.ShowFamilyMenu(menu, this, QPoint(topRight.x() - width, topRight.y()));
  };
  connect(panel, &ChannelDetailInterface::MidiLedsRefreshRequested, this, &Mainw::DRAW_MIDI_LED_INFO);
  connect(&sound::Events(), &sound::SoundEvents::DrumRestoreRequested, panel, &ChannelDetailInterface::RestoreDrum);
  // With 0 no strip matches, so all sixteen go back to the plain ground, yet SelectedChannel keeps
  // its last channel.
  connect(panel, &ChannelDetailInterface::ChannelShown, this, [this](int shown) {
    if (shown != 0) SelectedChannel = uint8_t(shown);
    for (int c = 1; c <= 16; ++c) PCNG[size_t(c)]->setBack(c == shown ? kMixerMenuBack : kMixerLabelBack);
    ArrangeKaraokeArea(false);
  });
  connect(panel, &ChannelDetailInterface::SoloClicked, this, [this, panel](bool solo) {
    // PopSolo_Click and popAll_Click are given no channel, so the panel's goes into the window
    // before either runs.
    SelectedChannel = panel->SelectedChannel;
    if (solo) {
      Menus().PopSolo_Click();
    } else {
      Menus().popAll_Click();
    }
  });
  connect(panel, &ChannelDetailInterface::ChannelMenuRequested, this, [this, panel](int label, int) {
    QStringList items{QStringLiteral("Default")};
    for (int n = 1; n <= 16; ++n) items << QString::number(n);
    const int choice = PopUpChoice(items, std::vector<bool>(size_t(items.size()), true));
    // Entry 1 is Default and passes 0, entry 17 passes channel 16; a result outside 1 to 17
    // changes nothing.
    if (choice >= 1 && choice <= 17) panel->ChannelChosen(label, choice - 1);
  });
  for (int i = 1; i <= 16; ++i) {
    const auto index = int16_t(i);
    connect(PCNG[size_t(i)], &MixerLabel::DblClick, this, [this, index] {
      SelectedChannel = uint8_t(index);
      OpenChannelDetail();
    });
    connect(QuickVolumes1->Volume[size_t(i)], &ExProgressBar::Click, this, [this, index] { FollowChannelDetail(index); });
  }
}

void Mainw::OpenChannelDetail() { OpenChannelDetail(&ChannelDetailInterface::UserControl_FirstPage); }

void Mainw::OpenChannelDetail(void (ChannelDetailInterface::*page)()) {
  ChannelDetailInterface* panel = ChannelDetailInterface1;
  // The page method takes no argument, so the channel has to be in the panel before it runs.
  panel->SelectedChannel = SelectedChannel;
  (panel->*page)();
  // Hidden and shown again, so that an open panel also comes back to its first page.
  panel->hide();
  panel->show();
}

void Mainw::FollowChannelDetail(int16_t Index) {
  // A closed editor stays closed, and an index outside 1 to 16 is dropped before it is narrowed to
  // uint8_t.
  if (!ChannelDetailInterface1 || !ChannelDetailInterface1->isVisible() || Index < 1 || Index > 16) return;
  ChannelDetailInterface1->SelectedChannel = uint8_t(Index);
  ChannelDetailInterface1->UserControl_Show();
}

}  // namespace tb
