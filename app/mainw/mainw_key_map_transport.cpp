// The key map's rows of the song list, the booked song, the song volume and the key.
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>
#include <mutex>

#include "app/mainw/mainw.h"
#include "audio/dj/mixing_presets.h"
#include "audio/view/pre_ascolto.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "karaoke/area_layout.h"
#include "midi/channel_mixing.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "sound/piano/combi_apply.h"
#include "sound/styles/style_commands.h"
#include "slider/custom_slider.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/booking_list.h"
#include "songs/channel_mute_toggle.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/key_level_commands.h"
#include "songs/locator_jumps.h"
#include "songs/music_stand.h"
#include "songs/song_grid.h"
#include "songs/view/search_ctl.h"
#include "songs/song_labels.h"
#include "songs/view/song_list_number_entry.h"

namespace tb {
namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kSpaceFnPauseRestart = 1, kSpaceFnOpenList = 2;
constexpr int kPageUp = 33, kF1 = 112, kF10 = 121, kF11 = 122, kF12 = 123;
constexpr uint8_t kWholeDatabaseList = 43, kFirstFolderList = 41, kSecondFolderList = 42;
constexpr uint8_t kBookingList = 10;
constexpr int32_t kSongVolumeStep = 2;

}  // namespace

bool Mainw::TransportKeyRow(int key, int shift, bool escStopTaken) {
  const bool listShown = SongList.FrameList->isVisible();
  const bool mixerKeys = KeyCommands().MixerKeysMode;
  switch (key) {
    case 16:
      if (shift == kCtrl) SongList.OpenSongList(kWholeDatabaseList);
      return true;
    case 13:
      if (listShown) return true;
      if (PreListenShown()) {
        Transport.PreListen->SETLOC();
        Transport.PreListen->FINISHED();
      } else {
        Transport.vbkNext_Click();
      }
      return true;
    case 27: EscKeyRow(escStopTaken); return true;
    case 32: SpaceKeyRow(); return true;
    case 33:
    case 34: PageKeyRow(key, shift); return true;
    case 35: EndKeyRow(); return true;
    case 45:
      if (listShown) AddSongToF10("", 0, "");
      return true;
    case 46:
      if (SongEditor().LyricEditActive) LowerArea.EditControl->DEL_KAR();
      else if (listShown && Ui().ChannelDetailWidth == 0 && SongLists().CurrentSlot == kBookingList) {
        DeleteF10ListItem();
      } else if (!listShown && Ui().ChannelDetailWidth == 0) {
        ExitLocatorLoop();
        ShowNotification(QStringLiteral("EXIT LOOP"));
      }
      return true;
    case 107: case 187: PlusMinusKeyRow(true, shift); return true;
    case 109: case 189: PlusMinusKeyRow(false, shift); return true;
    // While the drummer shows, the key left of 1 (192) and the backslash key (220) start and
    // stop it.
    case 192:
    case 220:
      if (Ui().DrummerPanelShown) {
        METRO_COMMAND(11);
        return true;
      }
      if (key == 220) return false;
      [[fallthrough]];
    case 191:
      // Over the tempo and key buttons it stands beside.
      if (SongList.ctrSlistnum1) {
        SongList.ctrSlistnum1->show();
        SongList.ctrSlistnum1->raise();
      }
      return true;
    case 226:
      if (shift == kCtrl) SideWindows.ShowSongListEditor();
      else if (!listShown) ToggleStatusBar();
      return true;
    // With the mixer's key mutes, the letters beside the digits are channels 11 to 16.
    case 'O':
      if (listShown) return true;
      if (PreListenShown()) Transport.PreListen->STOPPLAY();
      else Transport.vbkPLAY_Click();
      return true;
    case 'Q':
      if (shift == 0 && mixerKeys) {
        ToggleChannelMute(11);
      } else if (shift == kCtrl) {
        SaveSongSettingsKey();
      } else if (shift <= kShift && !listShown) {
        // Shift: nothing follows the current song, as End, before the fade.
        if (shift == kShift) EndKeyRow();
        Mixing.Fade_now();
      }
      return true;
    // S alone belongs to the panel keys.
    case 'S':
      if (shift != kCtrl) return false;
      if (listShown) return true;
      if (KeyCommands().SongSettingsSaving) {
        SaveSongSettingsKey();
      } else {
        KeyCommands().KeyboardLocked = true;
        ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
      }
      return true;
    // Ctrl+F and Ctrl+R set and clear the favourite mark, which the song database keeps.
    case 'F':
      if (listShown || (shift == kCtrl && SongList.SearchCtl && SongList.SearchCtl->isVisible())) return true;
      if (PreListenShown()) {
        if (shift == kCtrl) Transport.PreListen->FW();
        else Transport.PreListen->FFW();
      } else if (shift == kCtrl) {
        ToggleLoadedSongFavourite(true);
      } else {
        Transport.vbkFF_Click();
      }
      return true;
    case 'R':
      if (listShown) return true;
      if (PreListenShown()) {
        if (shift == kCtrl) Transport.PreListen->REW();
        else Transport.PreListen->FREW();
      } else if (mixerKeys) {
        ToggleChannelMute(14);
      } else if (shift == kCtrl) {
        ToggleLoadedSongFavourite(false);
      } else {
        Transport.vbkRw_Click();
      }
      return true;
    case 'J':
      if (shift == kCtrl) {
        RunBrowseCommand("PopCloneMonitor");
      } else if (shift == 0 && !listShown) {
        if (PreListenShown()) Transport.PreListen->SETLOC();
        else Transport.vbkPrea_Click();
      }
      return true;
    // H alone plays the pre-listen while it shows, else picks the next crossfade preset.
    case 'H':
      if (shift == kCtrl) RunBrowseCommand("PopPianoKey");
      else if (shift == 0 && !listShown && PreListenShown()) Transport.PreListen->PLAY();
      else if (shift == 0 && !listShown) SelectMixPreset(-1);
      return true;
    case 'T':
      if (shift == 0 && !listShown) {
        if (mixerKeys) ToggleChannelMute(15);
        else TempoKey.ResetTempo();
      }
      return true;
    case 222:
      if (shift == 0 && !listShown) TempoKey.ResetTone();
      return true;
    case 'Y': {
      bool manual = false;
      if (listShown) {
        if (shift == kCtrl && !Mixing.Crossfade.ManualRunning) Mixing.Mix_now(manual);
      } else if (mixerKeys) {
        ToggleChannelMute(16);
      } else {
        if ((shift == 0 || shift == kCtrl) && !Mixing.Crossfade.ManualRunning) Mixing.Mix_now(manual);
        if (shift == kShift || Mixing.Crossfade.ManualRunning) Mixing.Manual_MIX();
      }
      return true;
    }
    default:
      break;
  }
  if (key >= kF1 && key <= kF10) {
    if (shift <= (kShift | kCtrl)) SongList.OpenSongList(uint8_t(10 * shift + key - kF1 + 1));
    return true;
  }
  if (key == kF11 || key == kF12) {
    SongList.OpenSongList(shift != 0 ? kWholeDatabaseList : key == kF11 ? kFirstFolderList : kSecondFolderList);
    return true;
  }
  return false;
}

void Mainw::EscKeyRow(bool escStopTaken) {
  if (SongList.SearchCtl && SongList.SearchCtl->isVisible()) {
    SongList.SearchCtl->hide();
    SongList.MSfilesgrid->setFocus();
    return;
  }
  if (SongList.FrameList->isVisible()) {
    if (!Ui().SongListLocked) {
      SongList.SetListFrameVisible(false);
      FocusPicture1();
      emit midi::Events().MoveChordBarRequested();
    }
    if (!Ui().MediaExplorerShown) CheckKaraokeAreaFits();
    return;
  }
  if (Ui().DrummerPanelShown) METRO_COMMAND(99);
  if (!escStopTaken) EscStopStep(false);
}

void Mainw::SpaceKeyRow() {
  if (SongList.FrameList->isVisible()) {
    if ((SongList.SearchCtl && SongList.SearchCtl->isVisible()) || Ui().CrossfadeRunning) return;
    if (!Ui().SongListLocked) SongList.SetListFrameVisible(false);
    PrenotaSong(false, false);
    CheckKaraokeAreaFits();
    return;
  }
  if (SongEditor().LyricEditActive) {
    LowerArea.EditControl->TEST_KAR();
    return;
  }
  if (PreListenShown()) {
    Transport.PreListen->PAUSEPLAY();
    return;
  }
  switch (Settings().SpaceFN) {
    case kSpaceFnOpenList: SongList.OpenSongList(SongLists().CurrentSlot); break;
    case kSpaceFnPauseRestart:
      if (TransportFlags().Paused) Transport.vbkPLAY_Click();
      else Transport.pause_resume();
      break;
    default: Transport.pause_resume(); break;
  }
}

bool Mainw::PreListenShown() const { return Transport.PreListen && PreAscolto1->isVisible(); }

void Mainw::EndKeyRow() {
  if (SongList.FrameList->isVisible()) return;
  SongTitles.labelTitleNext->setText(QStringLiteral("STOP"));
  SongTitles.LabelInterpreter2->clear();
  SongTitles.LabelAuthor2->clear();
  emit midi::Events().CaptionChanged(midi::Caption::Key2, "-");
  SongTitles.LabelType[1]->setText(QStringLiteral("-"));
  ClearNextSongLocators();
  LocatorRows.RefreshSecondLocatorRow();
}

void Mainw::PageKeyRow(int key, int shift) {
  if (SongList.FrameList->isVisible()) return;
  const bool up = key == kPageUp;
  if (shift == kShift) {
    // The digital piano's COMBIs take the key while it shows.
    if (!Ui().PianoPanelShown)
      StepSongVolume(up ? kSongVolumeStep : -kSongVolumeStep);
    else if (up)
      COMBI_DOWN();
    else
      COMBI_UP();
    return;
  }
  if (shift == (kShift | kCtrl)) {
    CustomSlider* level = Mixer.Slider2ndTrk[0];
    level->setPos(level->Pos() + (up ? 2 : -2));
    Mixer.Slider2ndTrk_DblClick(0);
    ShowNotification(QStringLiteral("2nd track volume set: ") + QString::number(level->Pos()) + QLatin1Char('%'));
    return;
  }
  if (shift == kCtrl) {
    if (up) TempoKey.TempoUp2_Click();
    else TempoKey.TempoDown2_Click();
    return;
  }
  if (shift == kAlt) {
    SongKind kind;
    {
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
    }
    if ((kind != kAudioSong && kind != kVideoSong) || !Settings().canGain) return;
    int32_t& gain = CurrentSongSettings().Gain;
    gain = up ? std::min(gain + 2, 200) : std::max(gain - 2, 2);
    Mixer.SliderCHGain->setPos(gain);
    AudioSide().SetAudioPlayerGain(AudioSide().CurrentMainPlayer(), gain);
    ShowNotification(QStringLiteral("Song Gain set: ") + QString::number(gain) + QLatin1Char('%'));
    return;
  }
  if ((LeggioRTF && LeggioRTF->isVisible()) || VisibleMonitorStand()) {
    if (up) ScrollLeggioUp(true);
    else ScrollLeggioDown(true);
    return;
  }
  const DocumentSongState& d = DocumentSongs();
  if (d.PdfSongShown || d.LinkedPdfShown) {
    int32_t page = 1;
    LoadPdfSong("", page, up ? -1 : 1, d.LinkedPdfShown, "");
    return;
  }
  // The drummer takes the keys for its own tempo while it shows.
  if (Ui().DrummerPanelShown) {
    METRO_COMMAND(up ? 18 : 19);
    return;
  }
  if (up) TempoKey.TempoUp_Click();
  else TempoKey.TempoDown_Click();
}

void Mainw::PlusMinusKeyRow(bool plus, int shift) {
  const bool listShown = SongList.FrameList->isVisible();
  if (shift == kAlt) {
    if (plus) LowerArea.EditControl->LocInc_MouseDown(0);
    else LowerArea.EditControl->LocDec_MouseDown(0);
    return;
  }
  // Ctrl: the booked song's key, as its own key buttons step it.
  if (shift == kCtrl) {
    if (listShown) return;
    if (plus) TempoKey.ButtonToneP2_Click();
    else TempoKey.ButtonToneM2_Click();
    return;
  }
  if (shift != 0) return;
  if (!listShown) {
    if (plus) TransposeUp();
    else TransposeDown();
  } else if (plus) {
    AddSongToF10("", 0, "");
  }
}

}  // namespace tb
