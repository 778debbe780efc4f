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

// Joins the channel menus to the mixer panel, which knows the selected channel and carries out
// what the clicks ask. BindChannelCommands ties item names to handlers, so it has to run before a
// menu is of use. The handlers bound with OnOpen read the mixer's marks or the settings afresh at
// each opening, so captions and ticks follow changes made elsewhere while a menu was closed. The
// click handlers keep no state of their own.
void MenuW::PopVoiceList_Click() {
  const MixerPanel::ChannelMenuMarks marks = mixer_.SelectedChannelMarks();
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
    // Both the name list and Asout are read from slot 1 on, so menu item 0 shows device 1. The
    // stored channel counts from 0 and the caption from 1: a value of 2 reads "(3-4)", a stereo
    // pair.
    const int first = o.Asout[size_t(i + 1)];
    if (o.AsioDriver) caption += QStringLiteral("(%1-%2)").arg(first + 1).arg(first + 2);
    Item("PopMultiTrackDevice", i)->setText(caption);
  }
}

void MenuW::popChOut_Click(int Index) {
  // One set of items serves two purposes, and ChannelOutMenuMode decides which. The 1 to 16 check
  // guards the choice of a channel only; in the other mode the index goes to the mixer unchanged
  // as the output.
  if (ChannelOutMenuMode != kChooseChannel) mixer_.SetSelectedChannelOutput(Index);
  else if (Index >= 1 && Index <= 16) mixer_.SelectChannel(Index);
}

void MenuW::BindChannelCommands() {
  OnOpen("PopVoiceList", [this] { PopVoiceList_Click(); });
  OnOpen("PopVoiceListShort", [this] { Check(Item("popNotTranspose"), mixer_.SelectedChannelMarks().noTranspose); });
  OnOpen("PopMultiTrackOut", [this] { PopMultiTrackOut_Click(); });
  OnClick("PopMultiTrackDevice", [this](int i) { mixer_.PopMultiTrackDevice_Click(i); });
  OnClick("PopDettagli", [this](int) { mixer_.OpenChannelDetail(); });
  OnClick("PopDrmEdit", [this](int) { mixer_.OpenChannelDetail(&ChannelDetailInterface::CmdDrumEdit_Click); });
  OnClick("popSuondEdit", [this](int) { mixer_.OpenChannelDetail(&ChannelDetailInterface::CmdGoUser_Click); });
  OnClick("PopOnOff", [this](int) { mixer_.SwitchSelectedChannel(); });
  for (const char* item : {"popSolo", "popSoloShort"}) OnClick(item, [this](int) { mixer_.PopSolo_Click(); });
  for (const char* item : {"popAll", "popAllONshort"}) OnClick(item, [this](int) { mixer_.AllChannelsOn(); });
  OnClick("popLockChann", [this](int i) {
    // Item 0 acts on the selected channel alone, any other item of the family unlocks them all.
    // The tick is not touched here, as PopVoiceList_Click sets it at the next opening.
    if (i == 0) mixer_.ToggleSelectedChannelLock();
    else mixer_.UnlockAllChannels();
  });
  // The toggle returns the state it has just set, so the tick follows the mixer and not the item's
  // own idea of it.
  OnClick("PopSuoundBankInfo", [this](int) { Check(Item("PopSuoundBankInfo"), mixer_.ToggleVoiceBankNumbers()); });
  OnClick("popChOut", [this](int i) { popChOut_Click(i); });
  OnClick("popNotTranspose", [this](int) { mixer_.popNotTranspose_Click(); });
  OnClick("popResetAll", [this](int) {
    // Only answer 1 goes on to the restore; any other answer, such as No, leaves all the channels
    // as they are.
    if (DialogBox().QueryEx(&main_, Tx("restore_all_tracks", "Restore all tracks"), Tx("info_title", "Info"),
                            DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    for (int c = 1; c <= 16; ++c) mixer_.ChannelDetail().RestoreChannel(c);
  });
}

void BrowseW::BindDeviceCommands() {
  // The default device is entry 0 of the same handler, so both menu families share one path.
  OnClick("Defaultdevice", [this](int) { mixer_.DeviceNo_Click(0); });
  OnClick("DeviceNo", [this](int i) { mixer_.DeviceNo_Click(i); });
}

}  // namespace tb
