// What the mixer asks of the window: the keyboard back, the channel menu, the sound
// families of the channel editor, the raised mixer's place, the queued locator's blink, the
// pause around a re-alignment and the synth settings.
#include <QMenu>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "core/commands.h"
#include "midi/view/channel_detail_interface.h"

namespace tb {

void WindowWiring::ConnectMixer() {
  main_.Mixer.Connect();
  QObject::connect(&main_.Mixer, &MixerPanel::KeyboardBack, &main_, keysBack_);
  QObject::connect(&main_.Mixer, &MixerPanel::PauseResumeRequested, &main_, [] { RunCommand(CommandName::PauseResume); });
  QObject::connect(&main_.Mixer, &MixerPanel::SynthSettingsRequested, &main_.LowerArea, &LowerAreaPanels::ShowSynthSettings);
  // The channel menu beside the name, its details (the channel editor) the default. Its
  // opening names the channel and checks its lock.
  QObject::connect(&main_.Mixer, &MixerPanel::VoiceMenuRequested, &main_, [this](const QPoint& at) {
    QMenu* menu = main_.Menus().Menu("PopVoiceList");
    menu->setDefaultAction(main_.Menus().Item("PopDettagli"));
    MenuHolder::Popup(menu, &main_, at.x(), at.y());
  });
  QObject::connect(&main_.Mixer, &MixerPanel::ShortVoiceMenuRequested, &main_, [this] {
    MenuHolder::Popup(main_.Menus().Menu("PopVoiceListShort"), &main_, std::nullopt, std::nullopt);
  });
  QObject::connect(&main_.Mixer, &MixerPanel::RaiseToggled, &main_, [&layout = main_.Layout] { layout.PlaceMixerFrame(); });
  QObject::connect(&main_.Mixer, &MixerPanel::QueuedLocatorBlinks, &main_,
                   [&locators = main_.LocatorRows](int locator) { locators.BlinkLocator(locator); });

  QObject::connect(&main_.Mixer, &MixerPanel::ChannelDetailMade, &main_, [this](ChannelDetailInterface* panel) {
    panel->ShowSoundMenu = [this](const FamilyMenu& menu, const QPoint& topRight) {
      // Right-aligned on the button: the menu's width is that of its last showing.
      const int width = main_.Browse().Menu("PopSuoni")->sizeHint().width();
      SoundMenuView& view = main_.Browse();
      view.ShowFamilyMenu(menu, &main_, QPoint(topRight.x() - width, topRight.y()));
    };
  });
}

}  // namespace tb
