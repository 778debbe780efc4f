// The key map's rows of the song list, the booked song, the song volume and the key.
#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "audio/dj/mixing_presets.h"
#include "audio/view/pre_ascolto.h"
#include "core/commands.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "karaoke/area_layout.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "sound/piano/combi_apply.h"
#include "sound/styles/style_commands.h"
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

// The values also enter the list number worked out for F1 to F10, so changing them would change
// which lists those keys open.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kSpaceFnPauseRestart = 1, kSpaceFnOpenList = 2;
constexpr int kPageUp = 33, kF1 = 112, kF10 = 121, kF11 = 122, kF12 = 123;
// These numbers lie just past the 1 to 40 that F1 to F10 reach with their modifiers.
constexpr uint8_t kWholeDatabaseList = 43, kFirstFolderList = 41, kSecondFolderList = 42;
// The same list that the bare F10 opens: 10 * 0 + 121 - 112 + 1 = 10.
constexpr uint8_t kBookingList = 10;
constexpr int32_t kSongVolumeStep = 2;

}  // namespace

// Returns true when the key is spent, even if the modifier or an open list left it without effect.
// False comes back for unknown keys, for S without Ctrl alone, and for 220 while the drummer is
// hidden. escStopTaken matters to the Esc row only.
bool KeyMapRows::TransportKeyRow(int key, int shift, bool escStopTaken, bool listShown) {
  const bool mixerKeys = KeyCommands().MixerKeysMode;
  const bool searchShown = list_.SearchShown();
  // Ctrl+F over the search panel and Space in the lyric editor stay theirs.
  const bool keyTaken = (key == 'F' && shift == kCtrl && searchShown) || (key == 32 && SongEditor().LyricEditActive);
  // The pre-listen is asked before the switch, and a key it accepts reaches none of the cases
  // below. With a list open it is not asked at all.
  if (!listShown && !keyTaken && transport_.TakePreListenKey(key, shift)) return true;
  switch (key) {
    case 16:
      if (shift == kCtrl) list_.OpenSongList(kWholeDatabaseList);
      return true;
    case 13:
      if (!listShown) RunCommand(CommandName::Next);
      return true;
    case 27: EscKeyRow(escStopTaken, listShown); return true;
    case 32: SpaceKeyRow(listShown); return true;
    case 33:
    case 34: PageKeyRow(key, shift, listShown); return true;
    case 35: EndKeyRow(listShown); return true;
    case 45:
      if (listShown) AddSongToF10("", 0, "");
      return true;
    case 46:
      // The lyric editor comes first, whether or not a list is open. An open list then loses an
      // entry only if it is the booking list; in other lists the key does nothing. Without a list
      // the key leaves the locator loop.
      if (SongEditor().LyricEditActive) lower_.Editor().DEL_KAR();
      else if (listShown && Ui().ChannelDetailWidth == 0 && SongLists().CurrentSlot == kBookingList) {
        DeleteF10ListItem();
      } else if (!listShown && Ui().ChannelDetailWidth == 0) {
        ExitLocatorLoop();
        notify_.ShowNotification(QStringLiteral("EXIT LOOP"));
      }
      return true;
    case 107: case 187: PlusMinusKeyRow(true, shift, listShown); return true;
    case 109: case 189: PlusMinusKeyRow(false, shift, listShown); return true;
    // While the drummer shows, the key left of 1 (192) and the backslash key (220) start and
    // stop it.
    case 192:
    case 220:
      if (Ui().DrummerPanelShown) {
        METRO_COMMAND(11);
        return true;
      }
      // Without the drummer the two keys part: 220 goes back to the caller, 192 falls through to
      // the number entry.
      if (key == 220) return false;
      [[fallthrough]];
    case 191:
      // Over the tempo and key buttons it stands beside.
      list_.ShowListNumberEntry();
      return true;
    case 226:
      if (shift == kCtrl) sideWindows_.ShowSongListEditor();
      else if (!listShown) ToggleStatusBar();
      return true;
    // With the mixer's key mutes, the letters beside the digits are channels 11 to 16.
    case 'O':
      if (!listShown) RunCommand(CommandName::Play);
      return true;
    case 'Q':
      // The bare key mutes channel 11 only in mixer keys mode; otherwise it fades. Ctrl+Q saves
      // even over an open list. The test shift <= kShift lets 0 and 1 through, so Alt+Q does not
      // fade.
      if (shift == 0 && mixerKeys) {
        ToggleChannelMute(11);
      } else if (shift == kCtrl) {
        SaveSongSettingsKey();
      } else if (shift <= kShift && !listShown) {
        // Shift: nothing follows the current song, as End, before the fade.
        if (shift == kShift) EndKeyRow(listShown);
        RunCommand(CommandName::Fade);
      }
      return true;
    // S alone belongs to the panel keys.
    case 'S':
      if (shift != kCtrl) return false;
      if (listShown) return true;
      // Ctrl+S has two jobs: it saves the song settings when that option is on, else it locks the
      // keyboard and tells the user how to unlock it.
      if (KeyCommands().SongSettingsSaving) {
        SaveSongSettingsKey();
      } else {
        KeyCommands().KeyboardLocked = true;
        ShowKeyText("active_key_lock_press_a_function", "Active key lock - Press a Function or Cursor key to unlock");
      }
      return true;
    // Ctrl+F and Ctrl+R set and clear the favourite mark, which the song database keeps.
    case 'F':
      if (listShown || (shift == kCtrl && searchShown)) return true;
      if (shift == kCtrl) {
        ToggleLoadedSongFavourite(true);
      } else {
        RunCommand(CommandName::FastForward);
      }
      return true;
    case 'R':
      if (listShown) return true;
      // Tested before Ctrl, so in mixer keys mode Ctrl+R mutes channel 14 as well and leaves the
      // favourite mark alone.
      if (mixerKeys) {
        ToggleChannelMute(14);
      } else if (shift == kCtrl) {
        ToggleLoadedSongFavourite(false);
      } else {
        RunCommand(CommandName::Rewind);
      }
      return true;
    case 'J':
      if (shift == kCtrl) {
        main_.Browse().RunBrowseCommand("PopCloneMonitor");
      } else if (shift == 0 && !listShown) {
        transport_.vbkPrea_Click();
      }
      return true;
    // H alone plays the pre-listen while it shows, else picks the next crossfade preset.
    case 'H':
      if (shift == kCtrl) main_.Browse().RunBrowseCommand("PopPianoKey");
      else if (shift == 0 && !listShown) SelectMixPreset(-1);
      return true;
    case 'T':
      if (shift == 0 && !listShown) {
        if (mixerKeys) ToggleChannelMute(15);
        else tempoKey_.ResetTempo();
      }
      return true;
    case 222:
      if (shift == 0 && !listShown) tempoKey_.ResetTone();
      return true;
    case 'Y':
      // Over a list only Ctrl+Y starts a mix, so a bare Y does nothing there.
      if (listShown) {
        if (shift == kCtrl && !mixing_.ManualMixRunning()) RunCommand(CommandName::Mix);
      } else if (mixerKeys) {
        ToggleChannelMute(16);
      } else {
        if ((shift == 0 || shift == kCtrl) && !mixing_.ManualMixRunning()) RunCommand(CommandName::Mix);
        // While a manual mix runs, Y belongs to it whatever the modifier; otherwise Shift+Y is the
        // way in. The state is asked again here, after the Mix command above has run.
        if (shift == kShift || mixing_.ManualMixRunning()) mixing_.Manual_MIX();
      }
      return true;
    default:
      break;
  }
  if (key >= kF1 && key <= kF10) {
    // Each modifier step moves on by ten lists: Shift+F3 gives 10 * 1 + 114 - 112 + 1 = 13, and
    // Ctrl+Shift+F10 gives 40. Alt would start at 41 and run into the folder lists, so it opens
    // nothing, though the key still counts as taken.
    if (shift <= (kShift | kCtrl)) list_.OpenSongList(uint8_t(10 * shift + key - kF1 + 1));
    return true;
  }
  if (key == kF11 || key == kF12) {
    list_.OpenSongList(shift != 0 ? kWholeDatabaseList : key == kF11 ? kFirstFolderList : kSecondFolderList);
    return true;
  }
  return false;
}

// Each press undoes one layer: the search first, then the list, and only with both gone the
// drummer and the playback.
void KeyMapRows::EscKeyRow(bool escStopTaken, bool listShown) {
  if (list_.CloseSearch()) return;
  if (listShown) {
    // A locked list stays open, yet the press still ends in this branch, so Esc over a list never
    // reaches the stop step.
    if (!Ui().SongListLocked) {
      list_.SetListFrameVisible(false);
      lyric_.KeysBack();
      emit midi::Events().MoveChordBarRequested();
    }
    if (!Ui().MediaExplorerShown) CheckKaraokeAreaFits();
    return;
  }
  if (Ui().DrummerPanelShown) METRO_COMMAND(99);
  // The drummer's command above does not replace the stop; both happen unless the caller reports
  // the stop as already taken.
  if (!escStopTaken) EscStopStep(false);
}

// Over a list Space books a song, in the lyric editor it runs the editor's test, and otherwise it
// does what the settings say.
void KeyMapRows::SpaceKeyRow(bool listShown) {
  if (listShown) {
    // Nothing is booked while the search is open or a crossfade is running.
    if (list_.SearchShown() || Ui().CrossfadeRunning) return;
    if (!Ui().SongListLocked) list_.SetListFrameVisible(false);
    road_.PrenotaSong(false, false);
    CheckKaraokeAreaFits();
    return;
  }
  if (SongEditor().LyricEditActive) {
    lower_.Editor().TEST_KAR();
    return;
  }
  // With the restart setting, a paused song gets Play instead of a resume. A value other than the
  // two named ones gives plain pause and resume.
  switch (Settings().SpaceFN) {
    case kSpaceFnOpenList: list_.OpenSongList(SongLists().CurrentSlot); break;
    case kSpaceFnPauseRestart:
      if (TransportFlags().Paused) RunCommand(CommandName::Play);
      else RunCommand(CommandName::PauseResume);
      break;
    default: RunCommand(CommandName::PauseResume); break;
  }
}

// Shift+Q calls this too, before its fade. Besides the stop command it resets the next song's key,
// type and locators, so the display no longer announces a song to follow.
void KeyMapRows::EndKeyRow(bool listShown) {
  if (listShown) return;
  RunCommand(CommandName::StopAfterCurrent);
  emit midi::Events().CaptionChanged(midi::Caption::Key2, "-");
  titles_.ShowNoNextType();
  ClearNextSongLocators();
  locators_.RefreshSecondLocatorRow();
}

// The modifiers are settled first. The bare key then goes to the first that is showing, in this
// order: music stand, PDF, drummer; with none of them it steps the tempo by one.
void KeyMapRows::PageKeyRow(int key, int shift, bool listShown) {
  if (listShown) return;
  const bool up = key == kPageUp;
  if (shift == kShift) {
    // The digital piano's COMBIs take the key while it shows.
    if (!Ui().PianoPanelShown)
      RunCommand(CommandName::SongVolume, up ? kSongVolumeStep : -kSongVolumeStep);
    else if (up)
      COMBI_DOWN();
    else
      COMBI_UP();
    return;
  }
  if (shift == (kShift | kCtrl)) {
    // The notice shows the level the mixer hands back, not one worked out here.
    const int32_t level = mixer_.StepSecondTrackVolume(up ? 2 : -2);
    notify_.ShowNotification(QStringLiteral("2nd track volume set: ") + QString::number(level) + QLatin1Char('%'));
    return;
  }
  if (shift == kCtrl) {
    if (up) tempoKey_.TempoUp2_Click();
    else tempoKey_.TempoDown2_Click();
    return;
  }
  if (shift == kAlt) {
    const SongKind kind = PlayingSongKind();
    if ((kind != kAudioSong && kind != kVideoSong) || !Settings().canGain) return;
    // A reference into the current song's settings, so the new gain is stored there at once, and
    // the display and the player are given that same value.
    int32_t& gain = CurrentSongSettings().Gain;
    // Steps of 2 held between 2 and 200: 199 goes up to 200, not 201, and 3 goes down to 2, not 1.
    gain = up ? std::min(gain + 2, 200) : std::max(gain - 2, 2);
    mixer_.ShowSongGain(gain);
    AudioSide().SetAudioPlayerGain(AudioSide().CurrentMainPlayer(), gain);
    notify_.ShowNotification(QStringLiteral("Song Gain set: ") + QString::number(gain) + QLatin1Char('%'));
    return;
  }
  if (stand_.Shown() || stand_.VisibleMonitorStand()) {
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
  RunCommand(CommandName::Tempo, up ? 1 : -1);
}

void KeyMapRows::PlusMinusKeyRow(bool plus, int shift, bool listShown) {
  // Tested before the list, so Alt with plus or minus moves the locator even while a list is open.
  if (shift == kAlt) {
    if (plus) lower_.Editor().LocInc_MouseDown(0);
    else lower_.Editor().LocDec_MouseDown(0);
    return;
  }
  // Ctrl: the booked song's key, as its own key buttons step it.
  if (shift == kCtrl) {
    if (listShown) return;
    tempoKey_.StepBookedKey(plus ? 1 : -1);
    return;
  }
  // Shift alone and the other combinations stop here; only the bare keys transpose or add.
  if (shift != 0) return;
  if (!listShown) {
    RunCommand(plus ? CommandName::TransposeUp : CommandName::TransposeDown);
  } else if (plus) {
    // Over a list plus makes the same call as key 45, and minus does nothing.
    AddSongToF10("", 0, "");
  }
}

}  // namespace tb
