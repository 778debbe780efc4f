// The mixer's switches: which values survive the next song, the drum parts, the quantize
// grid, the metronome and the second track's panel.
#include <QFrame>
#include <QLabel>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "controls/kaw_button.h"
#include "app/apply_options.h"
#include "app/mainw/mixer_panel.h"
#include "app/mainw/mixer_controls.h"
#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "midi/channel_commands.h"
#include "midi/engine_interfaces.h"
#include "midi/note_release.h"
#include "midi/playback_clock.h"
#include "midi/player_interfaces.h"
#include "midi/midi_events.h"
#include "midi/sequencer_tick.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "platform/audioctl/audio_control.h"
#include "platform/dao/database.h"
#include "settings/companion_files.h"
#include "slider/custom_slider.h"
#include "songdb/database_controls.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/songdb_events.h"
#include "songs/songs_events.h"
#include "sound/styles/style_commands.h"
#include "sound/styles/style_player.h"
#include "sound/view/style_selector.h"

namespace tb {
namespace {

// Builds the mixer's rows of switches and carries out their clicks. CreateButtons makes the
// widgets, ties each click to a handler and lets events from the song loaders, the songs code and
// the MIDI side set the same buttons. The handlers read a button's value and pass it on to the
// shared stores (Ui, Companion, CurrentSongSettings) and to the players. CreateButtons must run
// before any handler, because the handlers use the button pointers unchecked, and mixer_ and
// secondTrack_ must exist before it.
constexpr int kLockTop = 406, kDrumTop = 424, kQuantizeTop = 442, kSwitchTop = 460;
constexpr const char* kLockCaptions[] = {"VOL", "GAIN", "EQ", "COV", "MVOL", "DRM", "DEV", "OUTS"};
constexpr const char* kDrumCaptions[] = {"BD", "SN", "TOM", "HAT", "CRH", "PC1", "PC2", "OTH"};
constexpr const char* kQuantizeCaptions[] = {"Original", "Swing", "Pop 16", "Pop 8"};
// Runs parallel to kQuantizeCaptions: button 2, "Pop 16", hands 4 to QuantizeEvents and button 3,
// "Pop 8", hands 2. Reordering one array means reordering the other.
constexpr int32_t kQuantizeDivisors[] = {0, 3, 4, 2};
constexpr size_t kShownPathChars = 32;

// The channels' ports or output channels into the store the companion files write.
void CopyChannelRouting() {
  // Port and output are both copied whichever routing lock was clicked. Channels count from 1 to
  // 16, so element 0 of either array is not written here.
  CompanionSettings& c = Companion();
  for (int i = 1; i <= 16; ++i) {
    const ChannelSnapshot s = ReadChannel(i);
    c.OutputPort[size_t(i)] = s.port;
    c.OutputChannel[size_t(i)] = s.output;
  }
}

// The error_code overload keeps a failed removal from throwing out of a click handler. A path with
// no file behind it is skipped.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  if (FileExists(path)) std::filesystem::remove(path, ec);
}

}  // namespace

void MixerPanel::CreateButtons() {
  for (int i = 0; i < 8; ++i) {
    // Columns are 33 apart and 31 wide, so the eighth starts at 4 + 33 * 7 = 235 and ends at 266.
    // The quantize row ends at the same edge: 4 + 66 * 3 + 64 = 266.
    LockButtons[size_t(i)] =
        MakeMixerButton(mixer_, QString::fromLatin1(kLockCaptions[i]), {4 + 33 * i, kLockTop, 31, 16}, true);
    CheckDrum[size_t(i)] =
        MakeMixerButton(mixer_, QString::fromLatin1(kDrumCaptions[i]), {4 + 33 * i, kDrumTop, 31, 16}, true);
    // The lambdas capture this copy by value; a reference to the loop variable would dangle by the
    // time a click arrives.
    const auto index = int16_t(i);
    connect(LockButtons[size_t(i)], &KawButton::Click, this, [this, index] { CheckLock_Click(index); });
    connect(CheckDrum[size_t(i)], &KawButton::Click, this, [this, index] { CheckDrum_Click(index); });
  }
  for (int i = 0; i < 4; ++i) {
    ButtonQuantize[size_t(i)] =
        MakeMixerButton(mixer_, QString::fromLatin1(kQuantizeCaptions[i]), {4 + 66 * i, kQuantizeTop, 64, 16}, true);
    const auto index = int16_t(i);
    connect(ButtonQuantize[size_t(i)], &KawButton::Click, this, [this, index] { ButtonQuantize_Click(index); });
  }
  ChkMetromomo = MakeMixerButton(mixer_, QStringLiteral("METRO"), {4, kSwitchTop, 50, 16}, true);
  ButtonSecondTrack = MakeMixerButton(mixer_, QStringLiteral("Second Track"), {58, kSwitchTop, 80, 16}, false);
  ButtonSecondTrack->hide();
  ButtonRemixStyle = MakeMixerButton(mixer_, QStringLiteral("Original style"), {142, kSwitchTop, 80, 16}, false);
  // Between the two tempo rows' buttons: the switch row is full.
  ButtonTseSettings = MakeMixerButton(mixer_, QStringLiteral("TSE"), {106, kSwitchTop + 22, 38, 16}, false);
  ButtonTseSettings->setToolTip(QStringLiteral("TSE Settings"));
  ButtonTseSettings->hide();
  connect(ButtonTseSettings, &KawButton::Click, this, &MixerPanel::SynthSettingsRequested);
  // The options event drives the visibility directly, with the button itself as receiver, so Qt
  // drops the connection when the button is destroyed.
  connect(&OptionEvents(), &OptionsEvents::SynthSettingsButtonShown, ButtonTseSettings, &KawButton::setVisible);
  StyleSelector1 = new StyleSelector(mixer_);
  StyleSelector1->hide();
  CmdClose = MakeMixerButton(secondTrack_, QStringLiteral("X"), {334, 4, 22, 16}, false);
  CmdDelete2ndTr = MakeMixerButton(secondTrack_, QStringLiteral("DEL"), {300, 84, 50, 16}, false);
  connect(ChkMetromomo, &KawButton::Click, this, &MixerPanel::ChkMetromomo_Click);
  connect(&midi::Events(), &midi::MidiEvents::MetronomeSwitched, this, [this](bool on) { ChkMetromomo->setValue(on ? 1 : 0); });
  connect(ButtonSecondTrack, &KawButton::Click, this, &MixerPanel::ButtonSecondTrack_Click);
  connect(ButtonRemixStyle, &KawButton::Click, this, &MixerPanel::ButtonRemixStyle_Click);
  connect(CmdClose, &KawButton::Click, this, &MixerPanel::CmdClose_Click);
  connect(CmdDelete2ndTr, &KawButton::Click, this, &MixerPanel::CmdDelete2ndTr_Click);

  // Held in a member, so the delete handler asks through whatever callable is set there. Only the
  // answer 1 counts as consent; any other result means no.
  AskDeleteSecondTrack = [](const QString& text) {
    return DialogBox().Query(text.toStdString(), DialogBox().YesNo(), "Warning!", 0) == 1;
  };
  // The buttons the song loaders and the keys set.
  connect(&songdb::Events(), &songdb::SongDbEvents::CheckDrumSet, this,
          [this](int part, int value) {
            // The part number comes from outside, so it is checked before the cast: -1 as size_t
            // would become a huge index.
            if (part >= 0 && part < 8) CheckDrum[size_t(part)]->setValue(value);
          });
  connect(&songs::Events(), &songs::SongsEvents::DrumPartButtonToggled, this, [this](int part) {
    // Any non-zero value flips to 0, and 0 flips to 1.
    if (part >= 0 && part < 8) CheckDrum[size_t(part)]->setValue(CheckDrum[size_t(part)]->Value() ? 0 : 1);
  });
  connect(&songs::Events(), &songs::SongsEvents::QuantizeButtonSet, this, [this](int n, int value) {
    if (n >= 0 && n < 4) ButtonQuantize[size_t(n)]->setValue(value);
  });
}

// Records a lock in the companion settings, and for most locks also in Ui. Locks that hold a value
// take that value along at the same moment. The first six cases fall through to SaveLockStates;
// the two routing locks keep files of their own and return early.
void MixerPanel::CheckLock_Click(int16_t which) {
  if (which < 0 || which >= int16_t(LockButtons.size())) return;
  const bool on = LockButtons[size_t(which)]->Value() == 1;
  UiState& ui = Ui();
  CompanionSettings& c = Companion();
  switch (which) {
    case kLockVol:
      ui.CheckLockVol = c.VolumeLock = on;
      // The slider position is taken when the lock is switched off as well as on.
      c.SliderAudioVol = SliderAudioVol->Pos();
      break;
    case kLockGain:
      ui.CheckLockGain = c.GainLock = on;
      c.SliderCHGain = SliderCHGain->Pos();
      break;
    // This lock has no flag in Ui; the companion settings alone hold it.
    case kLockEq: c.EqualiserLock = on; break;
    case kLockCover: ui.CoverLocked = c.CoverLock = on; break;
    case kLockMidiVol:
      ui.CheckLockMidiVol = c.MidiVolumeLock = on;
      c.SliderMidiVol = SliderMidiVol->Pos();
      break;
    case kLockDmPartOff:
      ui.CheckLockDmPartOff = c.DrumPartsLock = on;
      // Each part is stored as a bool that is true when its button is down, which is the opposite
      // sense of what CheckDrum_Click passes to SetDrumPart.
      for (size_t n = 0; n < CheckDrum.size(); ++n) c.CheckDrum[n] = CheckDrum[n]->Value() == 1;
      break;
    case kPadlock:
      ui.CheckLock = c.ChannelDevicesLocked = on;
      // Must come before the save, which writes out the routing held in the companion store.
      CopyChannelRouting();
      if (on) {
        SaveChannelDevices();
      } else {
        RemoveFile(Paths().ChannelDevicesPath);
      }
      emit KeyboardBack();
      return;
    case kOutTracks:
      // Follows the same pattern as the padlock, with the outputs file in place of the devices
      // file: on writes it, off removes it.
      ui.CheckOutTracks = c.ChannelOutputsLocked = on;
      CopyChannelRouting();
      if (on) {
        SaveChannelOutputs();
      } else {
        RemoveFile(Paths().ChannelOutputsPath);
      }
      emit KeyboardBack();
      return;
    default: return;
  }
  SaveLockStates();
  emit KeyboardBack();
}

void MixerPanel::CheckDrum_Click(int16_t Index) {
  if (Index < 0 || Index > 7) return;
  // The value is inverted: a button at 1 sends 0 for its part and a button at 0 sends 1. This
  // relies on the button holding 0 or 1, since a 2 would wrap to 255 in the uint8_t.
  SetDrumPart(Index, uint8_t(1 - CheckDrum[size_t(Index)]->Value()));
  emit KeyboardBack();
}

void MixerPanel::ButtonQuantize_Click(int16_t Index) {
  if (Index < 0 || Index > 3) return;
  int32_t divisor = kQuantizeDivisors[Index];
  QuantizeEvents(divisor);
  // Makes the four buttons act as one choice by clearing the other three; the clicked one keeps
  // the value it has.
  for (int n = 0; n < 4; ++n)
    if (n != Index) ButtonQuantize[size_t(n)]->setValue(0);
}

void MixerPanel::ChkMetromomo_Click() {
  const int value = ChkMetromomo->Value();
  SetMetronomeOn(value == 1);
  emit KeyboardBack();
}

void MixerPanel::ButtonSecondTrack_Click() {
  // The fields below are refreshed on hiding as well as on showing, so the panel's contents follow
  // the current song at each click.
  secondTrack_->setVisible(!secondTrack_->isVisible());
  const int32_t offset = CurrentSongSettings().SecondTrackOffset;
  SecondTrackOffsetMs = offset;
  // One slider step stands for ten units of offset. Rounding goes downwards: 125 gives 12 and -25
  // gives -3, where integer division would give -2. The label shows the exact offset.
  Slider2ndOffset->setPos(static_cast<int32_t>(std::floor(offset / 10.0)));
  Label8[14]->setText(QString::number(offset));
  const std::string path = CurrentSongParamsSlot.Get().SecondTrackPath();
  // Keeps the end of a long path, where the file name is: a path of 40 characters loses its first
  // 8. The two dots go in front of short paths too.
  const std::string tail = path.size() > kShownPathChars ? path.substr(path.size() - kShownPathChars) : path;
  Label8[15]->setText(QStringLiteral("..") + QString::fromStdString(tail));
}

void MixerPanel::CmdClose_Click() { secondTrack_->hide(); }

void MixerPanel::ButtonRemixStyle_Click() {
  // The selector opens for MIDI songs only; for other kinds the click does nothing, not even
  // closing an open selector.
  if (PlayingSongKind() != kMidiSong) return;
  if (StyleSelector1->isVisible()) {
    StyleSelector1->hide();
    return;
  }
  // Placed at the left edge, level with the button, and raised so that sibling widgets on the
  // mixer do not cover it.
  StyleSelector1->move(0, ButtonRemixStyle->y());
  StyleSelector1->raise();
  StyleSelector1->show();
}

// Handles the style buttons that CreateEffects makes, so kCommands must keep the order of
// kRemixCaptions. For example, "to End" is index 4 and sends command 6, and "Fill in" is index 5
// and sends 17.
void MixerPanel::RemixControl_Click(int16_t Index) {
  constexpr int kCommands[6] = {1, 2, 3, 7, 6, 17};  // intro, standard, variation, perc, ending, fill
  if (Index < 0 || Index >= 6) return;
  METRO_COMMAND(kCommands[Index]);
  // Read after the command, so that the packed flags stored with the song show the state the
  // command left behind.
  const StylePlayerState& s = StylePlayer();
  CurrentSongSettings().StyleBytes[2] = PackVudurUziduzuFlags({s.IntroRequest, s.Variation, s.PercOn});
  emit KeyboardBack();
}

void MixerPanel::CmdDelete2ndTr_Click() {
  // Both kinds are noted up front because the steps below clear the second track, yet still need
  // to know which player to stop. With neither present the user is not asked.
  const bool audioTrack = AudioSide().SecondTrackOn();
  const bool midiTrack = SongFacts().MidiSecondTrack();
  if (!audioTrack && !midiTrack) return;
  const QString question = QString::fromStdString(
      InterfaceTexts().GetOr("delete_second_track_song", "Delete second track song (from database)?"));
  if (!AskDeleteSecondTrack(question)) return;
  CurrentSongParams& song = CurrentSongParamsSlot.Get();
  song.SetMediaPath("");
  dao::DataControl& data = DbControls().MainwData1;
  // Without a database the row update is skipped, but the track is still removed from the song in
  // memory.
  if (std::shared_ptr<dao::Database> db = data.GetDatabase()) {
    // The values are bound as parameters, so they need no quoting. Execute goes past the data
    // control, which therefore has to be refreshed afterwards.
    db->Execute("UPDATE SONGS Set Media = ?1 where ID = ?2", {dao::Value(std::string()), dao::Value(int64_t(song.SongDatabaseId()))});
    data.Refresh();
  }
  if (audioTrack) Viz3od().ClosePlayer(kSecondTrackPlayer);
  if (midiTrack) {
    // The timer stops before the notes are released, so that playback does not start new ones
    // after the release.
    StopPlaybackTimer();
    AllNotesOff();
  }
  song.ClearSecondTrack();
  AudioState().SecondTrackLoaded = false;
  CurrentSongSettings().SecondTrackMidi = false;
  ButtonSecondTrack->hide();
}

}  // namespace tb
