// The key map's rows of the panels, the channels, the locators and the drum parts.
#include <QFrame>
#include <QLabel>
#include <QTextEdit>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "sampler/pad_playback.h"
#include "audio/view/sample_player.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "karaoke/area_layout.h"
#include "karaoke/display_frame.h"
#include "midi/channel_mixing.h"
#include "midi/player_interfaces.h"
#include "midi/sequencer_tick.h"
#include "midi/song_commands.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "sound/styles/style_commands.h"
#include "songdb/song_state.h"
#include "songs/channel_mute_toggle.h"
#include "songs/document_songs.h"
#include "songs/document_state.h"
#include "songs/key_level_commands.h"
#include "songs/locator_jumps.h"
#include "songs/music_stand.h"
#include "songs/view/search_ctl.h"

namespace tb {
namespace {

// The modifiers are bits that add up, so Ctrl+Shift arrives as 3. A test such as shift == kCtrl
// therefore fails as soon as a second modifier is held, and shift == 0 means the bare key.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kLeftButton = 1;
constexpr uint8_t kKeysMuteTracks = 1;

// Does nothing unless a PDF is up, so K and L can call it after their scrolling without checking
// first.
void TurnPdfPage(int step) {
  const DocumentSongState& d = DocumentSongs();
  if (!d.PdfSongShown && !d.LinkedPdfShown) return;
  int32_t page = 1;
  LoadPdfSong("", page, step, d.LinkedPdfShown, "");
}

}  // namespace

// The digit runs from 1 to 10, with 10 for the 0 key. The order of the tests is the priority:
// pads, drummer, channel mutes, then locators, and each of the first three returns so that one
// press never does two things.
void KeyMapRows::DigitKeyRow(int digit, int shift, bool listShown) {
  if (listShown || Ui().ChannelDetailWidth != 0) return;
  LocatorState& s = Locators();
  const auto setEndLocator = [this, &s, digit] {
    s.EndLocator = static_cast<uint8_t>(digit);
    locators_.RefreshLocatorButtons();
  };
  // Only the bare digit goes to the pads. With a modifier it falls through, so the locators stay
  // within reach while the sampler shows.
  if (SamplerVisible() && shift == 0) {
    lower_.Sampler().PLAY(digit);
    return;
  }
  // The drummer panel takes the plain digits as its commands, 0 its style sync.
  if (Ui().DrummerPanelShown) {
    if (shift == 0) {
      METRO_COMMAND(digit == 10 ? 0 : digit);
      return;
    }
    // Key 0 with a modifier ends here, while further down Shift+0 and Ctrl+0 do go on to the
    // locators as number 10.
    if (digit == 10) return;
    if (shift == kShift) RequestLocator(digit);
    else if (shift == kCtrl) locators_.CmdLoc2_MouseDown(digit - 1, kLeftButton, 0, 0, 0);
    else if (shift == (kShift | kCtrl)) setEndLocator();
    return;
  }
  // The modifier is not looked at, so in this mode no digit gets as far as the locators.
  if (KeyCommands().MixerKeysMode) {
    ToggleChannelMute(digit);
    return;
  }
  if (Settings().Key10 == kKeysMuteTracks) {
    ToggleChannelMute(digit);
    return;
  }
  if (shift == 0 || shift == kShift) {
    int n = digit;
    // "LOCmode" on: the plain digit waits for the bar, Shift jumps at once; off, the reverse.
    if ((shift == 0) == Settings().LOCmode) RequestLocator(n);
    else GotoLocator(n, false);
  } else if (shift == kCtrl) {
    // The handler counts from zero: key 1 passes 0 and key 0 passes 9.
    locators_.CmdLoc2_MouseDown(digit - 1, kLeftButton, 0, 0, 0);
  } else if (shift == (kShift | kCtrl) && digit != 10) {
    setEndLocator();
  } else if (shift == kAlt) {
    lower_.Editor().Rec_AT(digit);
  }
}

// True means the key is spent, also where the modifier made it do nothing: Shift+A mutes and
// unmutes nothing but still returns true. False leaves the key to the caller.
bool KeyMapRows::PanelKeyRow(int key, int shift, bool listShown) {
  // The window keys with Ctrl work whatever the list.
  if (shift == kCtrl && key == 'K') {
    audience_.ToggleKarMonitor();
    return true;
  }
  if (shift == kCtrl && key == 'N') {
    main_.Browse().RunBrowseCommand("popNotePad");
    return true;
  }
  if (shift == kShift && key == 'C') {
    if (Ui().KarMonitorOpen) main_.Browse().PopChdBarMon_Click();
    return true;
  }
  // From here on an open list keeps the letters, so a key that must work over the list has to be
  // tested above this line.
  if (listShown) return false;
  const bool mixerKeys = KeyCommands().MixerKeysMode;
  switch (key) {
    case 'A':
      if (shift == 0) UnmuteAllChannels();
      return true;
    case 'B':
      // With the DJ panel up, B syncs the booked song's tempo.
      if (Ui().DjPanelShown) lower_.SyncBookedTempoOnDjPanel();
      else SoloBassAndDrums();
      return true;
    case 'C':
      if (shift == 0) main_.Browse().PopChdBar_Click();
      return true;
    case 'D':
      if (shift == 0) SoloDrums();
      return true;
    case 'E':
      // Only the bare key mutes channel 13; with a modifier E steps the melody bar even while the
      // mixer keys are on.
      if (shift == 0 && mixerKeys) ToggleChannelMute(13);
      else melody_.CycleMelodyBarMode();
      return true;
    case 'I':
      if (shift == 0 && !list_.SearchShown()) MixerKeysRow();
      return true;
    case 'K':
      if (shift != 0) return true;
      // The edit view stops the scrolling only; the PDF page still turns.
      if (!Ui().EditViewShown) ScrollLeggioUp(false);
      TurnPdfPage(-1);
      return true;
    case 'L':
      if (Ui().EditViewShown) lower_.Editor().RecLOCATOR();
      else ScrollLeggioDown(false);
      TurnPdfPage(1);
      return true;
    case 'M':
      // Ctrl+M alone is taken without effect. Alt+M falls into the last branch and acts like the
      // bare key.
      if (shift == kShift) {
        ToggleSecondTrackMute();
      } else if (shift == (kShift | kCtrl)) {
        // The new state is worked out once, so the notice names the same state that was just set.
        const bool on = !ReadSongSnapshot().metronomeOn;
        SetMetronomeOn(on);
        notify_.ShowNotification(on ? QStringLiteral("Metronome ON") : QStringLiteral("Metronome OFF"));
      } else if (shift != kCtrl) {
        // A MIDI song mutes the channel chosen in the settings. Other songs use channel 1 in
        // multitrack mode, or else the second track if it is on.
        if (Song().SongKind == kMidiSong) ToggleChannelMute(Settings().defMelTr);
        else if (AudioSide().MultitrackMode()) ToggleChannelMute(1);
        else if (AudioSide().SecondTrackOn()) ToggleSecondTrackMute();
      }
      return true;
    case 'N': ApplyMelodyMute(); return true;
    case 'S':
      if (shift == 0) main_.Browse().RunBrowseCommand("popSamplePlayer");
      return true;
    case 'U': SoloChannel4(); return true;
    case 'V':
      if (!AudioSide().MultitrackMode()) mixer_.PCNG_Click(16);
      return true;
    case 'W':
      if (shift == 0) {
        if (mixerKeys) ToggleChannelMute(12);
        else NextKaraokeFontStep();
      } else if (shift == kShift) {
        CycleKaraokeMode(0);
      } else if (shift == kCtrl) {
        CycleKaraokeMode(-1);
      }
      return true;
    case 'X':
      // Ctrl+X picks one of two windows by the mixer layout in use; with other modifiers, or none,
      // X toggles the mixer frame.
      if (shift == kCtrl) {
        if (SongEditor().VisualMixerLayoutOn) main_.Browse().PopPerformanceView_Click();
        else main_.Browse().popVisualMixer_Click();
        return true;
      }
      mixer_.ToggleMixerFrame();
      return true;
    case 'Z': ToggleMainBars(); return true;
    case 188: ToggleDrumPartsA(); return true;
    case 190: ToggleDrumPartsB(); return true;
    default: return false;
  }
}

// Keeps no flag of its own: the mixer frame's visibility decides whether this press turns the
// channel keys on or off.
void KeyMapRows::MixerKeysRow() {
  // Read once before anything changes, so the notice and the channel keys follow the same answer.
  const bool on = !main_.FrameMixer->isVisible();
  if (on) {
    lyric_.ShowNotice(
        QString::fromStdString(InterfaceTexts().GetOr("keys_1_0_q_y_for", "Keys 1..0, Q..Y for mute channels 1..10,11..16")));
  } else {
    lyric_.HideNotice();
  }
  notify_.EnableTimerNotify();
  mixer_.ShowChannelKeys(on);
}

}  // namespace tb
