#include "songs/locator_jumps.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <mutex>

#include <QCoreApplication>
#include <QThread>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "core/remote_display_flags.h"
#include "core/text_helpers.h"
#include "midi/channel_mixing.h"
#include "midi/midi_events.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/player_interfaces.h"
#include "midi/seek_chase.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/document_songs.h"
#include "songs/song_player.h"
#include "songs/document_state.h"
#include "songs/music_stand.h"

namespace tb {
namespace {

// A flag's locator number: its numeric value, 0 meaning 10.
int FlagLocator(const std::string& flag) {
  const int n = std::atoi(flag.c_str());
  return n == 0 ? 10 : n;
}

bool Passed(int kind, int32_t position) {
  if (kind == 1) return Song().SongPosition >= position - Settings().RisTimer;
  return AudioState().SongPositionMs > position;
}

void ApplyKeyShift(const std::string& shift) {
  SetSongKey(static_cast<int32_t>(std::nearbyint(std::atof(shift.c_str()) + CurrentSongSettings().BaseTransposition)));
}

bool OnUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

// A jump the tick asks for is made on the UI thread: the seek reaches the players and the
// windows, which the clock thread leaves alone. loopActive: the loop state once it is made.
void JumpOnUiThread(int target, bool keepButtons, std::optional<bool> loopActive) {
  auto jump = [target, keepButtons, loopActive] {
    int n = target;
    GotoLocator(n, keepButtons);
    if (loopActive) Locators().LoopActive = *loopActive;
  };
  if (OnUiThread()) jump();
  else forms::PostToUi(jump);
}

}  // namespace

void SetSongKey(int32_t key) {
  SongPlayer* player = CurrentPlayer();
  if (!player) return;
  player->SetKey(key);
  AudioPlayerSide& audio = AudioSide();
  if (audio.SecondTrackOn() && !Settings().n2ndnotrn)
    audio.SetPlayerKey(kSecondTrackPlayer, float(key) + float(Settings().AUDIOTUNE) / 100.0f);
}

void GotoLocator(int& locator, bool keepButtons) {
  if (locator == 0) locator = 10;
  std::optional<int32_t> audioSeek;
  {
    std::lock_guard lock(EngineMutex());
    LocatorState& s = Locators();
    if (locator >= 1 && locator <= 10) {
      const int32_t position = s.Current[locator].Position;
      if (position != 0) {
        switch (Song().SongKind) {
          case kMidiSong:
            s.ActionPassed = static_cast<uint8_t>(locator);
            SeekSong(position, true, false);
            break;
          case kAudioSong:
            s.ActionPassed = static_cast<uint8_t>(locator);
            audioSeek = position;
            break;
          case kVideoSong:
            s.ActionPassed = static_cast<uint8_t>(locator);
            midi::Raise(&midi::MidiEvents::VideoSeekRequested, position);
            break;
          default:
            break;
        }
      }
    }
    if (!keepButtons) midi::Raise(&midi::MidiEvents::ShowLocatorButtonsRequested);
    s.LoopActive = false;
  }
  // The audio seek takes the engine lock itself (the second track's tempo).
  if (audioSeek) SeekAudioSong(*audioSeek, false);
}

bool TrackCurrentLocator(int kind) {
  std::lock_guard lock(EngineMutex());
  LocatorState& s = Locators();
  const int previous = s.ActionPassed;
  int current = previous;
  for (int n = 1; n <= 10; ++n) {
    const int32_t position = s.Current[n].Position;
    if (position > 0 && Passed(kind, position)) current = n;
  }
  if (current == previous) return false;
  s.ActionPassed = static_cast<uint8_t>(current);
  if (s.Attachments[current].KeyShift != s.Attachments[previous].KeyShift)
    ApplyKeyShift(s.Attachments[current].KeyShift);
  SongLocator& l = s.Current[current];
  if (l.Flag1 != "x" && !s.JumpDone[current]) {
    s.JumpDone[current] = true;
    int target = FlagLocator(l.Flag1);
    l.Flag1 = std::string(1, 'x');  // done: the flag no longer jumps
    JumpOnUiThread(target, true, std::nullopt);
    return true;
  }
  if (l.Flag2 == "x") return false;
  bool jumped = false;
  if (s.ExitLoopRequest) {
    s.ExitLoopRequest = false;
    s.LoopRepeatCount = 0;
  } else {
    if (s.LoopRepeatCount == 0) s.LoopRepeatCount = static_cast<uint8_t>(std::atoi(l.Flag3.c_str()));
    s.LoopActive = true;
    jumped = true;
  }
  if (s.LoopRepeatCount == 1 || RunFlags().SilentRecording) {
    s.ExitLoopRequest = true;
    s.LoopActive = false;
  }
  if (jumped) JumpOnUiThread(FlagLocator(l.Flag2), true, bool(s.LoopActive));
  if (s.LoopRepeatCount >= 1 && s.LoopRepeatCount <= 8) --s.LoopRepeatCount;
  return jumped;
}

void RequestLocator(int locator) {
  if (Song().SongKind == kMidiSong) {
    std::lock_guard lock(EngineMutex());
    Song().LocatorJumpTarget = static_cast<uint8_t>(locator);
    Song().LocatorJumpPending = true;
    return;
  }
  GotoLocator(locator, false);
}

void ExitLocatorLoop() {
  LocatorState& s = Locators();
  if (!s.LoopActive) return;
  s.ExitLoopRequest = true;
  s.LoopActive = false;
}

void ApplyLocatorMedia(int kind) {
  LocatorState& s = Locators();
  const int previous = s.AttachmentPassed;
  int current = previous;
  {
    std::lock_guard lock(EngineMutex());
    for (int n = 1; n <= 10; ++n) {
      const int32_t position = s.Current[n].Position;
      if (position <= 0) continue;
      if (kind == 1 ? Song().SongPosition > position : position < AudioState().SongPositionMs) current = n;
    }
  }
  if (current == previous) return;
  s.AttachmentPassed = static_cast<uint8_t>(current);
  int32_t step = 0, key = 0;
  {
    std::lock_guard lock(EngineMutex());
    step = s.PendingKeyChange;
    key = Song().Transpose;
    s.PendingKeyChange = 0;
  }
  if (step != 0) {
    emit midi::Events().CaptionChanged(midi::Caption::Tonalita, std::to_string(key));
    emit midi::Events().ChordListTransposeRequested(step);
  }
  const std::string path = s.Attachments[current].Path;
  if (path.empty()) return;
  DocumentSongState& d = DocumentSongs();
  d.SongPicturePath = path;
  // What an attached file cannot show is left as it is: the locator stays applied.
  try {
    const std::string ext = UpperLastThree(path);
    if (ext == "GIF" || ext == "BMP" || ext == "JPG") {
      SetMainBackground(false);
      RemoteDisplay().NewPicture(path);
      if (Ui().KarMonitorOpen) emit midi::Events().SetKarMonitorBackgroundRequested(false);
    } else if (ext == "TXT" || ext == "RTF") {
      ShowLeggioText(path);
    }
  } catch (const std::exception&) {
  }
}

std::string CurrentLocatorName() {
  const int n = Locators().ActionPassed;
  return n >= 1 && n <= 10 ? Locators().Current[n].Name : std::string();
}

int SongLocatorJumps::TrackCurrentLocator(int mode) { return tb::TrackCurrentLocator(mode) ? 1 : 0; }

void SongLocatorJumps::GotoLocator(int locator, bool flag) { JumpOnUiThread(locator, flag, std::nullopt); }

std::string SongLocatorJumps::CurrentLocatorName() { return tb::CurrentLocatorName(); }

}  // namespace tb
