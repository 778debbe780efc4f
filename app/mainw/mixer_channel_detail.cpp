// The channel editor beside the mixer: opened from the strips and the quick volume bars; the
// window gives it the sound menus; its solo is the mixer's.
#include <QStringList>

#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/mixer_label.h"
#include "app/mainw/window_look.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "midi/view/channel_detail_interface.h"
#include "sound/sound_events.h"

namespace tb {

void MixerPanel::CreateChannelDetail() {
  // Noted while the editor does not exist yet. It is made later, when the window may have gained
  // more children, and needs this one to find its place in the stacking order.
  detailBelow_ = look::LastChild(window_);
  // Goes through ChannelDetail(), so a restore request makes the editor if nothing has opened it
  // before.
  connect(&sound::Events(), &sound::SoundEvents::DrumRestoreRequested, this, [this] { ChannelDetail().RestoreDrum(); });
  for (int i = 1; i <= 16; ++i) {
    const auto index = int16_t(i);
    connect(PCNG[size_t(i)], &MixerLabel::DblClick, this, [this, index] {
      SelectedChannel = uint8_t(index);
      OpenChannelDetail();
    });
  }
}

ChannelDetailInterface& MixerPanel::ChannelDetail() {
  return look::MadeAtFirstNeed(ChannelDetailInterface1, detailBelow_, [this] { return MakeChannelDetail(); });
}

ChannelDetailInterface* MixerPanel::MakeChannelDetail() {
  auto* panel = new ChannelDetailInterface(window_);
  panel->move(mixer_->x() + mixer_->width(), mixer_->y());
  panel->MixerFrame = mixer_;
  panel->StripName = [this](int c) { return StripName(c); };
  connect(panel, &ChannelDetailInterface::MidiLedsRefreshRequested, this, &MixerPanel::DRAW_MIDI_LED_INFO);
  connect(panel, &ChannelDetailInterface::ChannelShown, this, [this](int shown) {
    // A shown value of 0 means no channel: the selection stays as it was, and since no strip
    // matches 0, the loop puts all 16 voice labels back to their resting colour.
    if (shown != 0) SelectedChannel = uint8_t(shown);
    for (int c = 1; c <= 16; ++c) PCNG[size_t(c)]->setBack(c == shown ? kMixerMenuBack : kMixerLabelBack);
    ArrangeKaraokeArea(false);
  });
  connect(panel, &ChannelDetailInterface::ChannelMenuRequested, this, [this, panel](int label, int) {
    QStringList items{QStringLiteral("Default")};
    for (int n = 1; n <= 16; ++n) items << QString::number(n);
    const int choice = popUpChoice_(items, std::vector<bool>(size_t(items.size()), true));
    // Item 1, "Default", is passed on as 0 and item n as channel n - 1, so choice 17 gives 16. A
    // menu closed without a choice returns 0 and changes nothing.
    if (choice >= 1 && choice <= 17) panel->ChannelChosen(label, choice - 1);
  });
  connect(panel, &ChannelDetailInterface::SoloClicked, this, [this, panel](bool solo) {
    // PopSolo_Click works on the mixer's own SelectedChannel, so the editor's channel is copied
    // there first; otherwise the solo could fall on another strip.
    SelectedChannel = panel->SelectedChannel;
    if (solo) PopSolo_Click();
    else AllChannelsOn();
  });
  // Sent once the panel is placed and connected, so the receiver gets it ready to take its menus.
  emit ChannelDetailMade(panel);
  return panel;
}

void MixerPanel::OpenChannelDetail() { OpenChannelDetail(&ChannelDetailInterface::UserControl_FirstPage); }

void MixerPanel::OpenChannelDetail(void (ChannelDetailInterface::*page)()) {
  ChannelDetailInterface* panel = &ChannelDetail();
  // The channel is set before the page is called, so the page opens with the mixer's selection
  // already in place.
  panel->SelectedChannel = SelectedChannel;
  (panel->*page)();
  // Hidden and shown again, so that an open panel also comes back to its first page.
  panel->hide();
  panel->show();
}

// Tests the pointer instead of calling ChannelDetail(), so a click on a strip does not create the
// editor or bring up a hidden one.
void MixerPanel::FollowChannelDetail(int16_t Index) {
  if (!ChannelDetailInterface1 || !ChannelDetailInterface1->isVisible() || Index < 1 || Index > 16) return;
  ChannelDetailInterface1->SelectedChannel = uint8_t(Index);
  ChannelDetailInterface1->UserControl_Show();
}

}  // namespace tb
