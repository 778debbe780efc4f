// The channel menus of the mixer: on/off, solo, all on, the channel locks, the voice numbers,
// the output channel, no-transpose and the MIDI output device. They act on the channel the
// window that pops them up chose (Mainw::SelectedChannel). The multitrack tracks' volumes and
// outputs, the detail panel's pages and the sound families come with their panels.
#include <QAction>

#include <mutex>

#include "app/mainw.h"
#include "app/menu_browse_w.h"
#include "app/menu_menu_w.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/note_release.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

// Hands the stored mute flags of channels 1 to 16 to the window. It takes no lock itself, and
// callers change the state first.
void MenuW::ShowAllChannelMutes() {
  for (int ch = 1; ch <= 16; ++ch) main_.ShowChannelMute(ch, Channels().ChannelState[size_t(ch)].ChannelMute);
}

// Solo is made by muting the rest: with channel 4 selected, entry 4 gets ChannelMute false and the
// other fifteen get true, whatever they held before.
void MenuW::PopSolo_Click() {
  const uint8_t solo = main_.SelectedChannel;
  {
    // The sixteen flags change under one hold of the engine lock, so code that takes the same lock
    // never meets a half-made solo.
    std::lock_guard lock(EngineMutex());
    for (uint8_t ch = 1; ch <= 16; ++ch) {
      ChannelEntry& c = Channels().ChannelState[ch];
      if (ch == solo) NotesOffChannel(ch);
      c.ChannelMute = ch != solo;
    }
    AllNotesOff();
  }
  ShowAllChannelMutes();
}

void MenuW::popAll_Click() {
  UnmuteAllChannels();
  ShowAllChannelMutes();
}

// Index 0 flips the lock of the selected channel; another index unlocks all sixteen.
void MenuW::popLockChann_Click(int Index) {
  if (Index == 0) {
    auto& locked = Ui().ChannelLocked[main_.SelectedChannel];
    locked = !locked;
  } else {
    for (int ch = 1; ch <= 16; ++ch) Ui().ChannelLocked[size_t(ch)] = false;
  }
  ShowAllChannelMutes();
}

// Run as the menu opens, so the caption's number and the check marks follow the channel selected
// at that moment.
void MenuW::PopVoiceList_Click() {
  Item("PopDettagli")->setText(QString::fromStdString(InterfaceTexts().GetOr("channel_details", "Channel details")) +
                               QStringLiteral(" ") + QString::number(main_.SelectedChannel));
  Check(Item("popLockChann", 0), Ui().ChannelLocked[main_.SelectedChannel]);
  Check(Item("PopSuoundBankInfo"), main_.VoiceBankNumbersShown);
}

void MenuW::PopSuoundBankInfo_Click() {
  main_.VoiceBankNumbersShown = !main_.VoiceBankNumbersShown;
  Check(Item("PopSuoundBankInfo"), main_.VoiceBankNumbersShown);
}

// One menu serves two uses. In kChooseChannel mode the index picks the selected channel, and one
// outside 1 to 16 is ignored; otherwise it sets the output.
void MenuW::popChOut_Click(int Index) {
  const uint8_t ch = main_.SelectedChannel;
  if (ChannelOutMenuMode == kChooseChannel) {
    if (Index >= 1 && Index <= 16) main_.SelectedChannel = uint8_t(Index);
    return;
  }
  std::lock_guard lock(EngineMutex());
  // Index 0 gives the channel its own number back: for channel 5, index 0 stores 5 and index 10
  // stores 10.
  Channels().ChannelState[ch].OutputChannel = uint8_t(Index == 0 ? ch : Index);
}

void MenuW::popNotTranspose_Click() {
  const uint8_t ch = main_.SelectedChannel;
  std::lock_guard lock(EngineMutex());
  ChannelEntry& c = Channels().ChannelState[ch];
  c.NoTranspose = !c.NoTranspose;
  // Released under the same lock as the flip, so no code waiting for that lock runs between the
  // two.
  ReleaseChannelNotes(ch);
}

void MenuW::BindChannelCommands() {
  OnOpen("PopVoiceList", [this] { PopVoiceList_Click(); });
  OnOpen("PopVoiceListShort", [this] {
    Check(Item("popNotTranspose"), Channels().ChannelState[main_.SelectedChannel].NoTranspose);
  });
  OnClick("PopOnOff", [this](int) { main_.PCNG_Click(main_.SelectedChannel); });
  for (const char* item : {"popSolo", "popSoloShort"}) OnClick(item, [this](int) { PopSolo_Click(); });
  for (const char* item : {"popAll", "popAllONshort"}) OnClick(item, [this](int) { popAll_Click(); });
  OnClick("popLockChann", [this](int i) { popLockChann_Click(i); });
  OnClick("PopSuoundBankInfo", [this](int) { PopSuoundBankInfo_Click(); });
  OnClick("popChOut", [this](int i) { popChOut_Click(i); });
  OnClick("popNotTranspose", [this](int) { popNotTranspose_Click(); });
}

void BrowseW::DeviceNo_Click(int Index) {
  const uint8_t ch = main_.SelectedChannel;
  std::lock_guard lock(EngineMutex());
  // Released before OutputPort changes, while the entry still names the old port.
  ReleaseChannelNotes(ch);
  // Index 0 takes the port from the settings; the other indexes stand one above their port, so
  // index 3 stores port 2.
  Channels().ChannelState[ch].OutputPort =
      uint8_t(Index == 0 ? Settings().MidiDevice0ForFirstDefaultWindow : Index - 1);
}

void BrowseW::BindDeviceCommands() {
  OnClick("Defaultdevice", [this](int) { DeviceNo_Click(0); });
  OnClick("DeviceNo", [this](int i) { DeviceNo_Click(i); });
}

}  // namespace tb
