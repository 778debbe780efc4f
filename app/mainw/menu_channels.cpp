// The channel menus of the mixer: on/off, solo, all on, the channel locks, the voice numbers,
// the output channel, no-transpose, the MIDI output device and a multitrack track's audio
// output. They act on the channel (with a multitrack song, the track) the window that pops
// them up chose (Mainw::Mixer.SelectedChannel); the solo and the all-on are the mixer's. The detail panel's pages and the sound families
// come with their panels.
#include <QAction>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/multitrack.h"
#include "audio/player_levels.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/view/channel_detail_interface.h"
#include "midi/note_release.h"
#include "midi/song_model.h"
#include "sound/default_channel_sounds.h"
#include "settings/program_settings.h"

namespace tb {

void MenuW::popLockChann_Click(int Index) {
  if (Index == 0) {
    auto& locked = Ui().ChannelLocked[main_.Mixer.SelectedChannel];
    locked = !locked;
  } else {
    for (int ch = 1; ch <= 16; ++ch) Ui().ChannelLocked[size_t(ch)] = false;
  }
  main_.Mixer.ShowAllChannelMutes();
}

void MenuW::PopVoiceList_Click() {
  Item("PopDettagli")->setText(QString::fromStdString(InterfaceTexts().GetOr("channel_details", "Channel details")) +
                               QStringLiteral(" ") + QString::number(main_.Mixer.SelectedChannel));
  Check(Item("popLockChann", 0), Ui().ChannelLocked[main_.Mixer.SelectedChannel]);
  Check(Item("PopSuoundBankInfo"), main_.Mixer.VoiceBankNumbersShown);
}

void MenuW::PopSuoundBankInfo_Click() {
  Check(Item("PopSuoundBankInfo"), main_.Mixer.ToggleVoiceBankNumbers());
}

void MenuW::popChOut_Click(int Index) {
  const uint8_t ch = main_.Mixer.SelectedChannel;
  if (ChannelOutMenuMode == kChooseChannel) {
    if (Index >= 1 && Index <= 16) main_.Mixer.SelectedChannel = uint8_t(Index);
    return;
  }
  SetChannelOutput(ch, uint8_t(Index == 0 ? ch : Index));
}

void MenuW::popNotTranspose_Click() {
  const uint8_t ch = main_.Mixer.SelectedChannel;
  if (ch < 1 || ch > 16) return;
  if (AudioState().MultitrackLoaded) {
    bool& keep = MultitrackTrack()[size_t(ch - 1)].TrackNoTranspose;
    keep = !keep;
    ApplyAudioTranspose();
    return;
  }
  ToggleNoTranspose(ch);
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

void MenuW::PopMultiTrackDevice_Click(int Index) {
  const uint8_t track = main_.Mixer.SelectedChannel;
  if (track < 1 || track > 16 || Index < 0 || Index > 3) return;
  MultitrackTrack()[size_t(track - 1)].TrackOutput = uint8_t(Index);
  ApplyTrackOutputs(false);
  RefreshDeviceOutLabels();
}

void MenuW::BindChannelCommands() {
  OnOpen("PopVoiceList", [this] { PopVoiceList_Click(); });
  OnOpen("PopVoiceListShort", [this] {
    const uint8_t ch = main_.Mixer.SelectedChannel;
    Check(Item("popNotTranspose"), AudioState().MultitrackLoaded ? MultitrackTrack()[size_t(ch - 1)].TrackNoTranspose
                                                                 : Channels().ChannelState[ch].NoTranspose);
  });
  OnOpen("PopMultiTrackOut", [this] { PopMultiTrackOut_Click(); });
  OnClick("PopMultiTrackDevice", [this](int i) { PopMultiTrackDevice_Click(i); });
  OnClick("PopDettagli", [this](int) { main_.Mixer.OpenChannelDetail(); });
  OnClick("PopDrmEdit", [this](int) { main_.Mixer.OpenChannelDetail(&ChannelDetailInterface::CmdDrumEdit_Click); });
  OnClick("popSuondEdit", [this](int) { main_.Mixer.OpenChannelDetail(&ChannelDetailInterface::CmdGoUser_Click); });
  OnClick("PopOnOff", [this](int) { main_.Mixer.SwitchSelectedChannel(); });
  for (const char* item : {"popSolo", "popSoloShort"}) OnClick(item, [this](int) { main_.Mixer.SoloChannel(); });
  for (const char* item : {"popAll", "popAllONshort"}) OnClick(item, [this](int) { main_.Mixer.AllChannelsOn(); });
  OnClick("popLockChann", [this](int i) { popLockChann_Click(i); });
  OnClick("PopSuoundBankInfo", [this](int) { PopSuoundBankInfo_Click(); });
  OnClick("popChOut", [this](int i) { popChOut_Click(i); });
  OnClick("popNotTranspose", [this](int) { popNotTranspose_Click(); });
  OnClick("popResetAll", [this](int) {
    if (DialogBox().QueryEx(&main_, Tx("restore_all_tracks", "Restore all tracks"), Tx("info_title", "Info"),
                            DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    for (int c = 1; c <= 16; ++c) main_.Mixer.ChannelDetail().RestoreChannel(c);
  });
}

void BrowseW::DeviceNo_Click(int Index) {
  const uint8_t ch = main_.Mixer.SelectedChannel;
  SetChannelPort(ch, uint8_t(Index == 0 ? Settings().MidiDevice0ForFirstDefaultWindow : Index - 1));
  RefreshDeviceOutLabels();
}

void BrowseW::BindDeviceCommands() {
  OnClick("Defaultdevice", [this](int) { DeviceNo_Click(0); });
  OnClick("DeviceNo", [this](int i) { DeviceNo_Click(i); });
}

}  // namespace tb
