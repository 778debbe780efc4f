// The channel menus of the mixer: on/off, solo, all on, the channel locks, the voice numbers,
// the output channel, no-transpose, the MIDI output device and a multitrack track's audio
// output. The mixer does what they ask to the channel (with a multitrack song, the track) it
// has selected; the detail panel's pages and the sound families come with their panels.
#include <QAction>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "audio/audio_output_names.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "midi/view/channel_detail_interface.h"
#include "settings/program_settings.h"

namespace tb {

void MenuW::PopVoiceList_Click() {
  const MixerPanel::ChannelMenuMarks marks = main_.Mixer.SelectedChannelMarks();
  Item("PopDettagli")->setText(QString::fromStdString(InterfaceTexts().GetOr("channel_details", "Channel details")) +
                               QStringLiteral(" ") + QString::number(marks.channel));
  Check(Item("popLockChann", 0), marks.locked);
  Check(Item("PopSuoundBankInfo"), marks.voiceBankNumbers);
}

void MenuW::PopMultiTrackOut_Click() {
  const ProgramSettings& o = Settings();
  for (int i = 0; i < 4; ++i) {
    QString caption = QStringLiteral("Audio out device : %1 ").arg(i + 1) +
                      QString::fromStdString(AudioOutputNames()[size_t(i + 1)]);
    const int first = o.Asout[size_t(i + 1)];
    if (o.AsioDriver) caption += QStringLiteral("(%1-%2)").arg(first + 1).arg(first + 2);
    Item("PopMultiTrackDevice", i)->setText(caption);
  }
}

void MenuW::BindChannelCommands() {
  OnOpen("PopVoiceList", [this] { PopVoiceList_Click(); });
  OnOpen("PopVoiceListShort", [this] { Check(Item("popNotTranspose"), main_.Mixer.SelectedChannelMarks().noTranspose); });
  OnOpen("PopMultiTrackOut", [this] { PopMultiTrackOut_Click(); });
  OnClick("PopMultiTrackDevice", [this](int i) { main_.Mixer.SetSelectedTrackOutput(i); });
  OnClick("PopDettagli", [this](int) { main_.Mixer.OpenChannelDetail(); });
  OnClick("PopDrmEdit", [this](int) { main_.Mixer.OpenChannelDetail(&ChannelDetailInterface::CmdDrumEdit_Click); });
  OnClick("popSuondEdit", [this](int) { main_.Mixer.OpenChannelDetail(&ChannelDetailInterface::CmdGoUser_Click); });
  OnClick("PopOnOff", [this](int) { main_.Mixer.SwitchSelectedChannel(); });
  for (const char* item : {"popSolo", "popSoloShort"}) OnClick(item, [this](int) { main_.Mixer.SoloChannel(); });
  for (const char* item : {"popAll", "popAllONshort"}) OnClick(item, [this](int) { main_.Mixer.AllChannelsOn(); });
  OnClick("popLockChann", [this](int i) {
    if (i == 0) main_.Mixer.ToggleSelectedChannelLock();
    else main_.Mixer.UnlockAllChannels();
  });
  OnClick("PopSuoundBankInfo", [this](int) { Check(Item("PopSuoundBankInfo"), main_.Mixer.ToggleVoiceBankNumbers()); });
  // The output-channel menu sets the channel's output channel, or only chooses the channel.
  OnClick("popChOut", [this](int i) {
    if (ChannelOutMenuMode != kChooseChannel) main_.Mixer.SetSelectedChannelOutput(i);
    else if (i >= 1 && i <= 16) main_.Mixer.SelectChannel(i);
  });
  OnClick("popNotTranspose", [this](int) { main_.Mixer.ToggleSelectedChannelNoTranspose(); });
  OnClick("popResetAll", [this](int) {
    if (DialogBox().QueryEx(&main_, Tx("restore_all_tracks", "Restore all tracks"), Tx("info_title", "Info"),
                            DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    for (int c = 1; c <= 16; ++c) main_.Mixer.ChannelDetail().RestoreChannel(c);
  });
}

void BrowseW::BindDeviceCommands() {
  OnClick("Defaultdevice", [this](int) { main_.Mixer.RouteSelectedChannelToDevice(0); });
  OnClick("DeviceNo", [this](int i) { main_.Mixer.RouteSelectedChannelToDevice(i); });
}

}  // namespace tb
