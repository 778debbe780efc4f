/*
 * Turns button presses and requests from the MIDI engine into changes of the style player's state
 * and into starts and stops. METRO_COMMAND is the common entry: it picks an action by number, and
 * for a toggle it flips the flag in StyleButtons() before calling the handler, which reads that
 * flag. Tempo passes both ways between song and style, with the song's fields used under
 * EngineMutex(). ListenForStyleRequests has to run once before the engine's requests arrive here.
 */
#include "sound/styles/style_commands.h"

#include <QObject>
#include <QTimer>

#include <cmath>
#include <mutex>

#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "midi/song_model.h"
#include "midi/song_scan.h"
#include "midi/song_texts.h"
#include "settings/derived_settings.h"
#include "songdb/song_settings.h"
#include "sound/sound_events.h"
#include "sound/styles/style_player.h"
#include "sound/styles/style_table.h"

namespace tb {
namespace {

bool MidiSongLoaded() { return Song().SongKind == kMidiSong; }

// Rounds to a whole tempo, halves to the even number by default: 120 at ratio 1.05 gives 126,
// 100.5 at ratio 1 gives 100. One lock covers both factors, so they belong together.
int SongTempo() {
  std::lock_guard lock(EngineMutex());
  return static_cast<int>(std::nearbyint(Song().SongBpm * Song().TempoRatio));
}

// The song's tempo ratio from the style's tempo, shown on the main window.
void PassTempoToSong() {
  {
    std::lock_guard lock(EngineMutex());
    Song().TargetBpm = StylePlayer().Bpm;
  }
  bool show = true;
  ApplyTempoRatio(show);
}

// The song starts on the bar of its start point, one playback period later.
void SetSongStartToBar() {
  std::lock_guard lock(EngineMutex());
  SongLocatorEntry start{};
  start.position = Song().LoopStart;
  Song().LoopStart = GetBarStartBefore(start) + ClockPeriodMs();
}

// The style-sync wait: it ends at the song's next bar line (the MIDI engine clears the
// flag), at a second press, or when the song stops; only the bar line starts the style.
void WaitForSongBarLine() {
  // Made on the first call and kept, with its one connection; later calls just restart it. A new
  // connection each time would start the style more than once.
  static QTimer* poll = nullptr;
  if (!poll) {
    poll = new QTimer;
    poll->setInterval(2);
    QObject::connect(poll, &QTimer::timeout, [] {
      StylePlayerState& s = StylePlayer();
      // Tested before the flag, so that a song that has stopped never starts the style, even if
      // the flag was cleared as well.
      if (!PlaybackTimerRunning()) {
        s.StyleSyncWait = false;
        poll->stop();
        return;
      }
      if (s.StyleSyncWait) return;
      // Stopped before the start, so one wait gives one START_().
      poll->stop();
      START_();
    });
  }
  poll->start();
}

// The style sync button springs back, while MIDI sync stays on in player and button alike, so the
// next command 9 switches it off.
void FinishStyleSync() {
  StyleButtons().StyleSync = false;
  StylePlayer().MidiSync = true;
  StyleButtons().MidiSync = true;
}

}  // namespace

StyleCommandButtons& StyleButtons() {
  static StyleCommandButtons buttons;
  return buttons;
}

// A second press withdraws an intro still pending; the ending's request, in contrast, is only ever
// set here.
void CommandIntro_Click() { StylePlayer().IntroRequest = !StylePlayer().IntroRequest; }

void CommandVar1_Click() {
  StylePlayer().Variation = 1;
  StylePlayer().Section = 1;
}

void CommandVar2_Click() {
  StylePlayer().Variation = 2;
  StylePlayer().Section = 2;
}

// Both fills play as section 9; Variation tells them apart, and command 17 reads it to choose
// between them.
void CommandFill1_Click() {
  StylePlayer().FillOn = true;
  StylePlayer().Variation = 1;
  StylePlayer().Section = 9;
}

void CommandFill2_Click() {
  StylePlayer().FillOn = true;
  StylePlayer().Variation = 2;
  StylePlayer().Section = 9;
}

void CommandEnd_Click() { StylePlayer().EndingRequest = true; }

void ButtonPerc_Click() { StylePlayer().PercOn = StyleButtons().Perc.load(); }

void ButtonTlock_Click() { StylePlayer().TempoLock = StyleButtons().TempoLock.load(); }

void CommandStartStop_Click() {
  if (StylePlayer().Running)
    STOP_();
  else
    START_();
}

void ButtonMidiSync_Click() {
  if (!StyleButtons().MidiSync || !MidiSongLoaded()) {
    StylePlayer().MidiSync = false;
    return;
  }
  // Tempo and start point are set before PlayMidi, so that the song is prepared with both.
  StylePlayer().MidiSync = true;
  PassTempoToSong();
  SetSongStartToBar();
  PlayMidi(true);  // the style's next pattern start starts the song's clock
}

void ButtonStyleSync_Click() {
  StylePlayerState& s = StylePlayer();
  if (!StyleButtons().StyleSync || !MidiSongLoaded()) {
    s.StyleSyncWait = false;
    StyleButtons().StyleSync = false;
    return;
  }
  // Set before the poll starts: a tick that found the flag clear would start the style at once.
  // With the song stopped there is no poll.
  s.StyleSyncWait = true;
  StylePlayer().Bpm = SongTempo();
  if (PlaybackTimerRunning()) WaitForSongBarLine();
  FinishStyleSync();
}

void ApplySongStyle(int state1, int state2, bool perc, bool skipPcg) {
  StylePlayerState& s = StylePlayer();
  // The static loads the style table on the first call only; its value is not looked at, and a
  // failed load is not tried again.
  static const bool tableLoaded = LoadStyleTable();
  (void)tableLoaded;
  // Other values leave section and variation alone. For example, state1 = 2 with state2 = 1
  // selects variation 2 and asks for the intro; state2 = 3 asks for the ending.
  if (state1 == 1 || state1 == 2) {
    s.Section = static_cast<uint8_t>(state1);
    s.Variation = static_cast<uint8_t>(state1);
  }
  if (state2 == 1) s.IntroRequest = true;
  if (state2 == 3) s.EndingRequest = true;
  StyleButtons().Perc = perc;
  s.PercOn = perc;
  const SongSettings& song = CurrentSongSettings();
  // The table is used for groups 0..15 and slots 0..63. Bytes beyond that load nothing, but tempo
  // and sync below still follow the song.
  const int group = song.StyleBytes[0], slot = song.StyleBytes[1];
  if (group <= 15 && slot <= 63)
    Load_Style(StyleFilePath(StyleTable()[group][slot].File), group, slot, 0, SongTempo(), skipPcg);
  StylePlayer().Bpm = SongTempo();
  // The handler reads this flag, and would cancel the wait if it were clear.
  StyleButtons().StyleSync = true;
  ButtonStyleSync_Click();
}

// The limit is tested before the step is added, so 40..300 holds for steps of 1, as commands 18
// and 19 pass: 299 becomes 300 and 300 stays. A larger step could overshoot.
void StepStyleTempo(int step) {
  const int bpm = StylePlayer().Bpm;
  if ((step > 0 && bpm < 300) || (step < 0 && bpm > 40)) StylePlayer().Bpm = bpm + step;
  if (StylePlayer().MidiSync) PassTempoToSong();
}

void TakeSongTempo() { StylePlayer().Bpm = SongTempo(); }

void MidiSyncOffAndStop() {
  StylePlayer().MidiSync = false;
  StyleButtons().MidiSync = false;
  STOP_();
}

// The last four arguments matter to command 12 alone. An unlisted number changes nothing, yet its
// hint is still emitted at the end.
void METRO_COMMAND(int cList, int state1, int state2, bool perc, bool skipPcg) {
  StyleCommandButtons& b = StyleButtons();
  switch (cList) {
    case 0:
      b.StyleSync = !b.StyleSync;
      ButtonStyleSync_Click();
      break;
    case 1: CommandIntro_Click(); break;
    case 2: CommandVar1_Click(); break;
    case 3: CommandVar2_Click(); break;
    case 4: CommandFill1_Click(); break;
    case 5: CommandFill2_Click(); break;
    case 6: CommandEnd_Click(); break;
    case 7:
      b.Perc = !b.Perc;
      ButtonPerc_Click();
      break;
    case 9:
      b.MidiSync = !b.MidiSync;
      ButtonMidiSync_Click();
      break;
    case 11: CommandStartStop_Click(); break;
    case 12: ApplySongStyle(state1, state2, perc, skipPcg); break;
    case 13: MidiSyncOffAndStop(); break;
    case 14: TakeSongTempo(); break;
    case 15: STOP_(); break;
    case 16: ResumeStyle(); break;
    case 17:
      if (StylePlayer().Variation == 2)
        CommandFill2_Click();
      else
        CommandFill1_Click();
      break;
    case 18: StepStyleTempo(+1); break;
    case 19: StepStyleTempo(-1); break;
    // Like command 13, but a running style plays on.
    case 99:
      StylePlayer().MidiSync = false;
      b.MidiSync = false;
      break;
    default: break;
  }
  emit sound::Events().StyleKeyHintLit(cList);
}

void ListenForStyleRequests() {
  // As the connections' context it makes the handlers run in the thread that first called this
  // function, even when a signal comes from another.
  static QObject context;
  static bool listening = false;
  // A second set of connections would carry out each request twice.
  if (listening) return;
  listening = true;
  using midi::MidiEvents;
  QObject::connect(&midi::Events(), &MidiEvents::StyleSyncStartRequested, &context,
                   [](int variation, int intro, bool percussion, bool skipDrumProgram) {
                     METRO_COMMAND(12, variation, intro, percussion, skipDrumProgram);
                   });
  QObject::connect(&midi::Events(), &MidiEvents::StyleSyncStopRequested, &context, [] { METRO_COMMAND(13); });
  QObject::connect(&midi::Events(), &MidiEvents::StyleTempoRequested, &context, [](double) { METRO_COMMAND(14); });
}

}  // namespace tb
