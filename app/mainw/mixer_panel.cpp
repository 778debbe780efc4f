// The mixer made in its frames, and its 16 channel strips: mute, the pressed look of the volume
// label, the output channel and device menus, and the buttons that show and move the mixer.
#include <QEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <utility>

#include "controls/ex_progress_bar.h"
#include "controls/kaw_button.h"
#include "app/apply_options.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "app/mainw/mixer_label.h"
#include "app/mainw/window_look.h"
#include "audio/audio_song_state.h"
#include "audio/multitrack.h"
#include "audio/player_levels.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "midi/channel_commands.h"
#include "midi/channel_mixing.h"
#include "midi/channel_resets.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/view/channel_detail_interface.h"
#include "settings/program_settings.h"
#include "songdb/booked_song.h"
#include "songdb/songdb_events.h"
#include "songs/channel_mute_toggle.h"
#include "songs/key_level_commands.h"
#include "sound/default_channel_sounds.h"
#include "midi/view/quick_volumes.h"
#include "sound/sound_tables.h"

namespace tb {
namespace {

// Strip i starts at 22 + (i - 1) * 17, so strip 1 is at 22 and strip 16 at 277; a height of 16
// leaves one pixel between strips.
constexpr int kStripTop = 22;
constexpr int kStripHeight = 16;
constexpr int kStripStep = 17;
constexpr int kOutputMenuDevices = 10;
constexpr uint32_t kQuickVolumesBack = 3950888;  // RGB(40, 53, 60)

// Judges by the width kept in the shared interface state, not by the widget, so it can be asked
// before the editor has been made.
bool ChannelDetailShown() { return Ui().ChannelDetailWidth != 0; }

}  // namespace

// The members are stored first because the steps below use them. CreateStrips comes before
// CreateChannelDetail, which connects to the voice labels the strips make.
void MixerPanel::Create(QWidget* window, QFrame* mixer, QFrame* secondTrack, QWidget* bottom, uint32_t buttonFace,
                        ChoiceHook popUpChoice) {
  window_ = window;
  mixer_ = mixer;
  secondTrack_ = secondTrack;
  bottom_ = bottom;
  buttonFace_ = buttonFace;
  popUpChoice_ = std::move(popUpChoice);
  CreateStrips();
  CreateChannelDetail();
  CreateActivityLamps();
  CreateMasterSliders();
  CreateButtons();
  CreateEffects();
}

void MixerPanel::CreateStrips() {
  for (int i = 1; i <= 16; ++i) {
    const int y = kStripTop + (i - 1) * kStripStep;
    LabelEtCh[i] = MakeMixerLabel(mixer_, QString::number(i), {4, y, 18, kStripHeight}, 0x262626);
    LabelEtCh[i]->setAlignment(Qt::AlignCenter);
    PCNG[i] = MakeMixerLabel(mixer_, QString(), {24, y, 120, kStripHeight}, kMixerLabelBack);
    ChVol[i] = MakeMixerLabel(mixer_, QStringLiteral("100"), {146, y, 30, kStripHeight}, kMixerLabelBack);
    ChVol[i]->setAlignment(Qt::AlignCenter);
    ChOut[i] = MakeMixerLabel(mixer_, QString::number(i), {178, y, 22, kStripHeight}, kMixerLabelBack);
    ChOut[i]->setAlignment(Qt::AlignCenter);
    DevOut[i] = MakeMixerLabel(mixer_, QStringLiteral("Def"), {202, y, 62, kStripHeight}, kMixerLabelBack);
    // A constant copy for the lambdas: they run long after the loop, when its counter is gone.
    const auto index = int16_t(i);
    connect(ChVol[i], &MixerLabel::MouseDown, this, [this, index] { ChVol_MouseDown(index); });
    connect(ChVol[i], &MixerLabel::MouseMove, this, [this, index](int x, int y) { ChVol_MouseMove(index, x, y); });
    connect(ChVol[i], &MixerLabel::MouseUp, this, [this, index] { ChVol_MouseUp(index); });
    connect(ChVol[i], &MixerLabel::Click, this, [this, index] { ChVol_Click(index); });
    connect(PCNG[i], &MixerLabel::MouseDown, this, [this, index](int button, int, int) { PCNG_MouseDown(index, button); });
    connect(PCNG[i], &MixerLabel::Click, this, [this, index] { PCNG_Click(index); });
    connect(ChOut[i], &MixerLabel::MouseDown, this, [this, index] { ChOut_MouseDown(index); });
    connect(ChOut[i], &MixerLabel::Click, this, [this, index] { ChOut_Click(index); });
    connect(DevOut[i], &MixerLabel::MouseDown, this, [this, index] { DevOut_MouseDown(index); });
    connect(DevOut[i], &MixerLabel::Click, this, [this, index] { DevOut_Click(index); });
    // AssegnaSuono takes its channel by non-const reference, so the loop counter is copied and
    // cannot be changed by the call.
    int32_t channel = i;
    AssegnaSuono(channel);
  }
  LabelQuickVolumes = MakeMixerLabel(mixer_, QStringLiteral("Outputs >> Vol% "), {178, kStripTop - 11, 84, 11}, kMixerLabelBack);
  // Lets eventFilter see the frame being shown, which is when the volume bars are made if their
  // mode is already set.
  mixer_->installEventFilter(this);
  connect(LabelQuickVolumes, &MixerLabel::Click, this, [this] {
    // The mode is kept in the settings, so the bars also come up by themselves at the first
    // showing of a mixer made later.
    Settings().mxrmod = 1;
    QuickVolumesBars().show();
    QuickVolumes1->raise();
  });
  CmdFrameMixerMove = MakeMixerButton(mixer_, QStringLiteral("^"), {270, 130, 24, 16}, false);
  connect(CmdFrameMixerMove, &KawButton::Click, this, &MixerPanel::CmdFrameMixerMove_Click);
  vbkMic = MakeMixerButton(mixer_, QStringLiteral("MEL"), {226, 460, 30, 16}, false);
  vbkMic2 = MakeMixerButton(mixer_, QStringLiteral("MEL>"), {258, 460, 30, 16}, false);
  connect(vbkMic, &KawButton::Click, this, &MixerPanel::vbkMic_Click);
  connect(vbkMic2, &KawButton::Click, this, &MixerPanel::vbkMic2_Click);
}

// The bars take the strips' top, pitch and height, so a change to the strip constants moves both
// together. Clicking a bar moves an open channel editor to that channel but leaves SelectedChannel
// to the editor's own report.
QuickVolumes& MixerPanel::QuickVolumesBars() {
  return look::MadeAtFirstNeed(QuickVolumes1, LabelQuickVolumes, [this] {
    auto* bars = new QuickVolumes(mixer_);
    bars->move(178, kStripTop - 11);
    // Each bar lies over its own strip's output labels.
    bars->SetRowPitch(kStripStep, kStripHeight);
    bars->setBackColor(kQuickVolumesBack);
    for (int i = 1; i <= 16; ++i) {
      const auto index = int16_t(i);
      connect(bars->Volume[size_t(i)], &ExProgressBar::Click, this, [this, index] { FollowChannelDetail(index); });
    }
    return bars;
  });
}

bool MixerPanel::eventFilter(QObject* watched, QEvent* e) {
  // The null test limits this to bars that do not exist yet; once made, they show and hide with
  // the frame as its child. The event is passed on, not consumed.
  if (watched == mixer_ && e->type() == QEvent::Show && Settings().mxrmod == 1 && !QuickVolumes1) {
    QuickVolumesBars().show();
  }
  return QObject::eventFilter(watched, e);
}

// Changes the colours alone; the mute itself is kept in the channel state. Numbers outside 1 to 16
// are ignored, as entry 0 of the arrays is null.
void MixerPanel::ShowChannelMute(int channel, bool muted) {
  if (channel < 1 || channel > 16) return;
  const uint32_t fore = muted ? kMixerMuted : kMixerSounding;
  PCNG[channel]->setFore(fore);
  ChVol[channel]->setFore(fore);
}

void MixerPanel::ChVol_Click(int16_t Index) {
  if (Index < 1 || Index > 16) return;
  // The engine side mutes, silences the notes, moves the track's level and tells the melody
  // button and the strip's colours.
  ToggleChannelMute(Index);
  SelectedChannel = uint8_t(Index);
  FollowChannelDetail(Index);
}

// The mute flips only while the editor's width is 0; with the editor shown, the click just moves
// the selection. In both cases the channel is handed to the editor, which is made here if this is
// its first use.
void MixerPanel::PCNG_Click(int16_t Index) {
  if (Index < 1 || Index > 16) return;
  if (!ChannelDetailShown()) {
    const bool muted = FlipChannelMute(Index);
    ShowChannelMute(Index, muted);
  }
  SelectedChannel = uint8_t(Index);
  ChannelDetail().SelectedChannel = uint8_t(Index);
  ChannelDetail().UserControl_Show();
}

// The menu background is put on before the signal and taken off after it, so it lasts as long as
// the directly called menu handler keeps control. With the editor shown, neither the selection nor
// the menu is touched here.
void MixerPanel::PCNG_MouseDown(int16_t Index, int button) {
  if (Index < 1 || Index > 16) return;
  PCNG[Index]->setBack(kMixerMenuBack);
  if (!ChannelDetailShown()) {
    SelectedChannel = uint8_t(Index);
    // The right button asks for the channel menu beside the name; the menu takes the rest
    // of the click.
    if (button & 2) {
      PCNG[Index]->TakeClick();
      // The menu's place is the label's right edge, two pixels above its top, converted to the
      // coordinates of the window the menus open in.
      emit VoiceMenuRequested(PCNG[Index]->mapTo(window_, QPoint(PCNG[Index]->width(), -2)));
    }
  }
  PCNG[Index]->setBack(kMixerLabelBack);
}

void MixerPanel::ChOut_Click(int16_t Index) {
  if (Index >= 1 && Index <= 16 && ChannelDetailShown()) SelectedChannel = uint8_t(Index);
  FollowChannelDetail(Index);
}

// A multitrack song leaves before anything is selected. With the editor shown, the press selects
// the channel but opens no menu.
void MixerPanel::ChOut_MouseDown(int16_t Index) {
  if (Index < 1 || Index > 16 || AudioSide().MultitrackMode()) return;
  SelectedChannel = uint8_t(Index);
  if (ChannelDetailShown()) return;
  QStringList items{QStringLiteral("Default")};
  for (int n = 1; n <= 16; ++n) items << QString::number(n);
  // Set while the press is still being handled, so the label raises no Click for the press that
  // opened the menu.
  ChOut[Index]->TakeClick();
  const int choice = popUpChoice_(items, std::vector<bool>(size_t(items.size()), true));
  if (choice < 1 || choice > 17) return;
  // Item 1 gives the channel its own number and item n gives n - 1: for channel 5, choice 1 sends
  // to 5 and choice 4 sends to 3.
  const uint8_t out = choice == 1 ? uint8_t(Index) : uint8_t(choice - 1);
  SetChannelOutput(Index, out);
  ChOut[Index]->setText(QString::number(out));
}

void MixerPanel::DevOut_Click(int16_t Index) {
  if (Index >= 1 && Index <= 16 && ChannelDetailShown()) SelectedChannel = uint8_t(Index);
  FollowChannelDetail(Index);
}

// The order of the tests decides what the user sees: the lock is reported first, then the modes
// without a MIDI device menu leave silently, and only after that is the channel selected and the
// multiple-output option checked.
void MixerPanel::DevOut_MouseDown(int16_t Index) {
  if (Index < 1 || Index > 16 || ChannelDetailShown()) return;
  const ProgramSettings& o = Settings();
  // The message is a menu with a single disabled item, so its result carries nothing and is
  // dropped.
  auto message = [this, Index](const char* slot, const char* english) {
    DevOut[Index]->TakeClick();
    popUpChoice_({QString::fromStdString(InterfaceTexts().GetOr(slot, english))}, {false});
  };
  if (Ui().CheckLock) {
    message("unlock_open_padlock", "'Unlock' (open padlock) to modify");
    return;
  }
  // The four audio outputs of a multitrack song's tracks come with the menus.
  if (AudioSide().MultitrackMode() || o.SoundFonts || o.vstiout) return;
  SelectedChannel = uint8_t(Index);
  if (!o.allowMMout) {
    message("multiple_device_out_not", "Multiple device out not allowed");
    return;
  }
  QStringList items{QStringLiteral("Default Out")};
  // At most ten devices are listed after "Default Out". With three ports the menu has four items,
  // and the check below accepts choices 1 to 4.
  for (int n = 1; n <= std::min(MidiOutPortCount(), kOutputMenuDevices); ++n)
    items << QString::fromStdString(MidiOutDeviceText(n));
  DevOut[Index]->TakeClick();
  const int choice = popUpChoice_(items, std::vector<bool>(size_t(items.size()), true));
  if (choice < 1 || choice > items.size()) return;
  // Item n names device n - 1, as the device menu's items do.
  DeviceNo_Click(choice - 1);
}

void MixerPanel::ChVol_MouseDown(int16_t Index) {
  if (Index >= 1 && Index <= 16) ChVol[Index]->setBack(kMixerMuted);
}

// Qt keeps sending moves to the pressed label when the mouse is outside it, so dragging off
// removes the pressed look. For a label 30 by 16, x from 1 to 29 and y from 1 to 15 count as
// inside. Coming back in does not light it again.
void MixerPanel::ChVol_MouseMove(int16_t Index, int x, int y) {
  if (Index < 1 || Index > 16) return;
  MixerLabel* l = ChVol[Index];
  if (x < 1 || x > l->width() - 1 || y < 1 || y > l->height() - 1) l->setBack(kMixerLabelBack);
}

void MixerPanel::ChVol_MouseUp(int16_t Index) {
  if (Index >= 1 && Index <= 16) ChVol[Index]->setBack(kMixerLabelBack);
}

// Ends the channel-keys mode whichever way the frame goes, so its hint cannot reappear with the
// mixer after the mode is over.
void MixerPanel::ToggleMixerFrame() {
  KeyCommands().MixerKeysMode = false;
  LabelUseKey->hide();
  mixer_->setVisible(!mixer_->isVisible());
  // Read back from the widget, because isVisible is also false while a parent is hidden. It is
  // stored before the karaoke area is arranged, so the layout finds the new state.
  Ui().FrameMixerVisible = mixer_->isVisible();
  ArrangeKaraokeArea(false);
  ShowSongPicture();
}

void MixerPanel::CreateKeysHint(QFrame* mixer) {
  LabelUseKey = look::MakeLabel(mixer, QStringLiteral("KEYS 1..0,Q..Y for On/Off Channels"), {8, 4, 284, 16}, look::kNoticeText, 8,
                                true);
  LabelUseKey->hide();
}

// Sets a definite state where ToggleMixerFrame flips one: mode, hint and frame go on or off
// together, so repeating a call with the same value keeps the same result.
void MixerPanel::ShowChannelKeys(bool on) {
  KeyCommands().MixerKeysMode = on;
  LabelUseKey->setVisible(on);
  mixer_->setVisible(on);
  Ui().FrameMixerVisible = on;
  ArrangeKaraokeArea(false);
  ShowSongPicture();
}

namespace {

// A soloed track plays at the base level, the others are silenced; each keeps the level it had.
void SoloTrackVolumes(uint8_t solo) {
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (uint8_t ch = 1; ch <= 16; ++ch) {
    MultitrackTrackEntry& t = MultitrackTrack()[size_t(ch - 1)];
    t.SavedVolume = t.TrackVolume;
    t.TrackVolume = ch == solo ? Settings().BaseMtkVol : 0;
    SetAudioPlayerVolume(map.Players[size_t(ch - 1)], t.TrackVolume, -1);
  }
}

}  // namespace

// With a multitrack song the track levels are moved first, then the channel mutes are set in
// either case. The strips are redrawn last, from the mutes that resulted.
void MixerPanel::PopSolo_Click() {
  const uint8_t solo = SelectedChannel;
  if (AudioState().MultitrackLoaded) SoloTrackVolumes(solo);
  tb::SoloChannel(solo);
  ShowAllChannelMutes();
}

void MixerPanel::AllChannelsOn() {
  UnmuteAllChannels();
  ShowAllChannelMutes();
}

// Reads the channel state afresh for every strip, so the colours are right even after a command
// that changed several channels at once.
void MixerPanel::ShowAllChannelMutes() {
  for (int ch = 1; ch <= 16; ++ch) ShowChannelMute(ch, Channels().ChannelState[size_t(ch)].ChannelMute);
}

bool MixerPanel::ToggleVoiceBankNumbers() {
  VoiceBankNumbersShown = !VoiceBankNumbersShown;
  return VoiceBankNumbersShown;
}

// Takes the same path as a click on the voice label, so with the editor shown it selects without
// flipping the mute.
void MixerPanel::SwitchSelectedChannel() { PCNG_Click(SelectedChannel); }

void MixerPanel::SelectChannel(int channel) { SelectedChannel = uint8_t(channel); }

void MixerPanel::OpenShortVoiceMenu(int channel) {
  // The signal carries no channel, so the selection has to be in place before the menu opens and
  // acts on it.
  SelectChannel(channel);
  emit ShortVoiceMenuRequested();
}

// Collects the marks at the moment of the call. The transpose mark comes from the track when a
// multitrack song is loaded, otherwise from the channel; tracks are counted from 0 and channels
// from 1, hence ch - 1 in one case and ch in the other. SelectedChannel must be within 1 to 16.
MixerPanel::ChannelMenuMarks MixerPanel::SelectedChannelMarks() const {
  const uint8_t ch = SelectedChannel;
  const bool noTranspose = AudioState().MultitrackLoaded ? MultitrackTrack()[size_t(ch - 1)].TrackNoTranspose
                                                         : Channels().ChannelState[ch].NoTranspose;
  return {ch, Ui().ChannelLocked[ch], noTranspose, VoiceBankNumbersShown};
}

void MixerPanel::ToggleSelectedChannelLock() {
  // A reference, so the flip is written into the shared interface state.
  auto& locked = Ui().ChannelLocked[SelectedChannel];
  locked = !locked;
  ShowAllChannelMutes();
}

void MixerPanel::UnlockAllChannels() {
  for (int ch = 1; ch <= 16; ++ch) Ui().ChannelLocked[size_t(ch)] = false;
  ShowAllChannelMutes();
}

void MixerPanel::SetSelectedChannelOutput(int output) {
  // For channel 7, an output of 0 sends to 7 and an output of 3 sends to 3.
  SetChannelOutput(SelectedChannel, uint8_t(output == 0 ? SelectedChannel : output));
}

// A track's flag is flipped here and the audio transpose applied again, so the change is heard in
// the running song; for a MIDI channel ToggleNoTranspose does the whole job.
void MixerPanel::popNotTranspose_Click() {
  const uint8_t ch = SelectedChannel;
  if (ch < 1 || ch > 16) return;
  if (AudioState().MultitrackLoaded) {
    bool& keep = MultitrackTrack()[size_t(ch - 1)].TrackNoTranspose;
    keep = !keep;
    ApplyAudioTranspose();
    return;
  }
  ToggleNoTranspose(ch);
}

void MixerPanel::PopMultiTrackDevice_Click(int output) {
  const uint8_t track = SelectedChannel;
  if (track < 1 || track > 16 || output < 0 || output > 3) return;
  // Stored before ApplyTrackOutputs, which is given no track or output, and the labels are
  // refreshed last so that they follow the new routing.
  MultitrackTrack()[size_t(track - 1)].TrackOutput = uint8_t(output);
  ApplyTrackOutputs(false);
  RefreshDeviceOutLabels();
}

// Device 0 takes the port set in the options and device n takes port n - 1. From the output menu,
// choice 1 becomes device 0, the default, and choice 4 becomes device 3, port 2.
void MixerPanel::DeviceNo_Click(int device) {
  SetChannelPort(SelectedChannel, uint8_t(device == 0 ? Settings().MidiDevice0ForFirstDefaultWindow : device - 1));
  RefreshDeviceOutLabels();
}

// Works one way: a lit button sets the booked song's mute, and an unlit one leaves it as it was.
void MixerPanel::KeepMicrophone() {
  if (vbkMic->Value() == 1) SetBookedMelodyMute(true);
}

void MixerPanel::CheckMixer_Click() {
  ToggleMixerFrame();
  emit KeyboardBack();
}

void MixerPanel::CmdFrameMixerMove_Click() {
  // Flipped before the signal, because the frame is placed again in answer to it and PlaceFrame
  // reads this flag.
  MixerRaised = !MixerRaised;
  emit RaiseToggled();
  emit KeyboardBack();
}

// Raised, the frame is set so that the move button lands just under the status bar and the part
// above the button covers the bar and what lies over it. With b 130, statusTop 600, statusHeight
// 30 and windowHeight 400, the frame starts at 500, the button is at 630 and the height is 560.
void MixerPanel::PlaceFrame(int statusTop, int statusHeight, int windowHeight) {
  const int b = CmdFrameMixerMove->y();  // pixels inside the frame
  if (MixerRaised) {
    mixer_->setGeometry(mixer_->x(), statusTop + statusHeight - b, mixer_->width(), b + windowHeight + statusHeight);
  } else {
    mixer_->setGeometry(mixer_->x(), statusTop, mixer_->width(), windowHeight);
  }
}

// The text is returned for whatever number is given, but a label is written only for 1 to 16 and
// only when its text differs, which spares a needless update. The argument is left unchanged.
QString MixerPanel::AssegnaSuono(int32_t& i) {
  const QString text = QString::fromStdString(ChannelVoiceText(i, VoiceBankNumbersShown));
  if (i >= 1 && i <= 16 && PCNG[size_t(i)]->text() != text) PCNG[size_t(i)]->setText(text);
  return text;
}

// Entry 0 of the array is null, as are all entries before the strips are made, and these give an
// empty name. The number itself must be within 0 to 16.
QString MixerPanel::StripName(int channel) const {
  const MixerLabel* strip = PCNG[size_t(channel)];
  return strip ? strip->text() : QString();
}

void MixerPanel::vbkMic_Click() {
  // Uses the volume label's click, so the melody channel is also selected and an open editor
  // follows it. A melody channel outside 1 to 16 is dropped by the range test there.
  ChVol_Click(AudioSide().MultitrackMode() ? 1 : int16_t(Settings().defMelTr));
  emit KeyboardBack();
}

void MixerPanel::vbkMic2_Click() {
  // Flips the stored state, not the button's value; SetBookedMelodyMute then writes both, so the
  // button cannot drift from what the song will take.
  SetBookedMelodyMute(!BookedSong().MelodyMuted);
  emit KeyboardBack();
}

void MixerPanel::SetBookedMelodyMute(bool muted) {
  BookedSong().MelodyMuted = muted;
  vbkMic2->setValue(muted ? 1 : 0);
}

// Call after Create: the handlers write to the strips' labels and the melody buttons without
// testing them for null. Most of them only show what has already happened elsewhere.
void MixerPanel::Connect() {
  // The voice labels of banks other than 0 name what the sound banks hold now.
  connect(&OptionEvents(), &OptionsEvents::SoundTablesReloadRequested, this, [this] {
    // The tables are loaded before the names are read, otherwise the strips would keep the names
    // of the previous sounds.
    LoadSoundTables(false);
    for (int32_t i = 1; i <= 16; ++i) AssegnaSuono(i);
  });
  connect(&midi::Events(), &midi::MidiEvents::ChannelMuteShown, this, &MixerPanel::ShowChannelMute);
  connect(&midi::Events(), &midi::MidiEvents::MelodyMuteButtonSet, this, [this](int v) { vbkMic->setValue(v); });
  connect(&midi::Events(), &midi::MidiEvents::BookedMelodyMuteButtonSet, this,
          [this](int v) { SetBookedMelodyMute(v == 1); });
  connect(&songdb::Events(), &songdb::SongDbEvents::MelodyButtonSet, this, [this](int v) { vbkMic->setValue(v); });
  // Besides the display, this one sets the channel's mute itself; MelodyButtonSet above touches
  // nothing but the button.
  connect(&songdb::Events(), &songdb::SongDbEvents::MelodyChannelMuteSet, this, [this](int channel, bool muted) {
    if (channel < 1 || channel > 16) return;
    SetChannelMute(channel, muted);
    ShowChannelMute(channel, muted);
    vbkMic->setValue(muted ? 1 : 0);
  });
  connect(&midi::Events(), &midi::MidiEvents::DeviceOutLabelsRefreshRequested, this, &RefreshDeviceOutLabels);
  connect(&midi::Events(), &midi::MidiEvents::DeviceOutLabelShown, this,
          [this](int strip, const std::string& caption, const std::string& tip) {
            if (strip < 1 || strip > 16) return;
            DevOut[size_t(strip)]->setText(QString::fromStdString(caption));
            DevOut[size_t(strip)]->setToolTip(QString::fromStdString(tip));
          });
}

// Rewrites the label texts alone; the channels' actual volumes are not changed.
void MixerPanel::ClearChannelVolumes() {
  for (size_t i = 1; i <= 16; ++i) ChVol[i]->setText(QStringLiteral("0"));
}

}  // namespace tb
