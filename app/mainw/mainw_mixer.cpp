// What the mixer asks of the window: the keyboard back, the channel and device menus, the solo
// menu and the sound families of the channel editor, the raised mixer's place, the queued
// locator's blink, the pause around a re-alignment and the synth settings.
#include <QFrame>
#include <QMenu>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "midi/view/channel_detail_interface.h"
#include "platform/forms/forms.h"

namespace tb {

void Mainw::ConnectMixer() {
  Mixer.Connect();
  connect(&Mixer, &MixerPanel::KeyboardBack, this, [this] { Keys.FocusPicture1(); });
  connect(&Mixer, &MixerPanel::PauseResumeRequested, &Transport, &TransportPanel::pause_resume);
  connect(&Mixer, &MixerPanel::SynthSettingsRequested, &LowerArea, &LowerAreaPanels::ShowSynthSettings);
  // The channel menu beside the name, its details (the channel editor) the default. Its
  // opening names the channel and checks its lock.
  connect(&Mixer, &MixerPanel::VoiceMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = Menus().Menu("PopVoiceList");
    menu->setDefaultAction(Menus().Item("PopDettagli"));
    MenuHolder::Popup(menu, this, at.x(), at.y());
  });
  // Item n names device n - 1: the device menu's own choice routes the channel.
  connect(&Mixer, &MixerPanel::DeviceChosen, this, [this](int device) { Browse().DeviceNo_Click(device); });
  connect(&Mixer, &MixerPanel::RaiseToggled, this, [this] {
    const int sT = StatusBar.FrameStatus->y(), sH = StatusBar.FrameStatus->height(), H = height();
    const int b = Mixer.CmdFrameMixerMove->y();  // pixels inside the frame
    if (Mixer.MixerRaised) {
      FrameMixer->setGeometry(FrameMixer->x(), sT + sH - b, FrameMixer->width(), b + H + sH);
    } else {
      FrameMixer->setGeometry(FrameMixer->x(), sT, FrameMixer->width(), H);
    }
    Line1[1]->setY2(forms::ToTwips(FrameMixer->height()));
  });
  connect(&Mixer, &MixerPanel::QueuedLocatorBlinks, this, [this](int locator) {
    if (locator > int(LocatorRows.CmdLoc1.size())) return;
    KawButton* b = LocatorRows.CmdLoc1[size_t(locator - 1)];
    b->setVisible(!b->isVisible());
  });

  ChannelDetailInterface* panel = Mixer.ChannelDetailInterface1;
  panel->ShowSoundMenu = [this](const FamilyMenu& menu, const QPoint& topRight) {
    // Right-aligned on the button: the menu's width is that of its last showing.
    const int width = Browse().Menu("PopSuoni")->sizeHint().width();
    SoundMenuView& view = Browse();
    view.ShowFamilyMenu(menu, this, QPoint(topRight.x() - width, topRight.y()));
  };
  connect(panel, &ChannelDetailInterface::SoloClicked, this, [this, panel](bool solo) {
    Mixer.SelectedChannel = panel->SelectedChannel;
    if (solo) {
      Menus().PopSolo_Click();
    } else {
      Menus().popAll_Click();
    }
  });
}

}  // namespace tb
