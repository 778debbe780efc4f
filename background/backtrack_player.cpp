/*
 * Plays the background songs between the main songs and tells the windows about it through
 * signals. A stop of the main transport starts the arming timer; its tick, if starting is allowed,
 * loads the selected entry, and the end of that song selects and loads the next. A start of the
 * main transport disarms the timer and ends the background. The Active flag ties this together: it
 * blocks a second start, decides what a transport stop does, and gates the progress tick that
 * samples the resume position.
 */
#include "background/backtrack_player.h"

#include <chrono>
#include <random>

#include "audio/audio_song_state.h"
#include "background/backtrack_list.h"
#include "audio/player_levels.h"
#include "core/file_helpers.h"
#include "core/folder_scans.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "midi/playback_clock.h"
#include "settings/program_settings.h"
#include "songs/played_songs_history.h"
#include "video/video_state.h"

namespace tb {
namespace {

constexpr int16_t kTagPlayer = 13;
constexpr int32_t kSilenceLimitMs = 800;
constexpr size_t kNoticeTitleChars = 48, kLogTitleChars = 64;

struct WaitStep {
  const char* text;
  int32_t ms;
};
// Must stay in ascending order of ms, because WaitStepOf stops at the first larger value.
constexpr WaitStep kWaitStepTable[kWaitSteps] = {
    {"Immediate", 200},      {"1 second", 1000},    {"2 seconds", 2000},   {"5 seconds", 5000},
    {"10 seconds", 10000},   {"15 seconds", 15000}, {"20 seconds", 20000}, {"30 seconds", 30000},
    {"45 seconds", 45000},   {"1 minute", 60000},   {"1 minutes + 30 sec.", 90000},
    {"2 minutes", 120000},   {"3 minutes", 180000}, {"5 minutes", 300000}};

// Creates the timer on first use and sets its interval only then, so an interval changed later
// stays in force on further calls.
QTimer& MakeTimer(QTimer*& slot, int ms, bool single) {
  if (!slot) {
    slot = new QTimer;
    slot->setInterval(ms);
    slot->setSingleShot(single);
  }
  return *slot;
}
QTimer* armTimer = nullptr;
QTimer* graphsTimer = nullptr;

const ProgramStateReset playerReset("backtrack_player", [] {
  Backtrack() = BacktrackPlayerState{};
  // The timers may not have been created yet; a reset does not create them.
  if (armTimer) armTimer->stop();
  if (graphsTimer) graphsTimer->stop();
});

std::mt19937& Random() {
  static std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return random;
}

int32_t Count() { return static_cast<int32_t>(BacktrackList().size()); }

void Select(int32_t index) {
  BacktrackSelIndex() = index;
  emit BacktrackSignals().SelectionMoved(index);
}

// Ends playback but leaves ResumePos and the picture alone, so a later start can go on from the
// sampled position.
void ShowStopped() {
  Viz3od().Stop(kBackgroundPlayer);
  emit BacktrackSignals().TimeShown("00:00");
  Backtrack().Active = false;
}

void LogBacktrack(const FileEntry& e) {
  audioctl::AudioControl& ctl = Viz3od();
  // The file is loaded on a separate player just to read its tags, then closed again.
  ctl.LoadFast(kTagPlayer, e.FilePath);
  const std::string interpreter = ctl.TagText(kTagPlayer, 1), author = ctl.TagText(kTagPlayer, 8);
  ctl.ClosePlayer(kTagPlayer);
  LogPlayedSong(e.Title.substr(0, kLogTitleChars), author, interpreter);
}

void PlayEntry(const FileEntry& e) {
  audioctl::AudioControl& ctl = Viz3od();
  const ProgramSettings& o = Settings();
  BacktrackPlayerState& b = Backtrack();
  if (AudioState().SongRouted) {
    ctl.LoadRouted(kBackgroundPlayer, e.FilePath, 1);
  } else {
    ctl.LoadFast(kBackgroundPlayer, e.FilePath);
  }
  ctl.SetAutoFade(kBackgroundPlayer, 1, b.FadeInMs, 1, 0);
  ctl.SetAutoFade(kBackgroundPlayer, 0, b.FadeOutMs, 1, 0);
  if (o.AsioDriver && ctl.DriverKindOf(o.AudioDevice0ForDefault) == audioctl::kAsioDriver)
    ctl.Devices().SetPlayerChannel(kBackgroundPlayer, o.Asout[1]);
  SetAudioPlayerVolume(kBackgroundPlayer, o.bkvol, -1);
  // A positive resume position wins. Otherwise, with bksk set, the song starts where its leading
  // silence ends: silence up to 650 ms gives 650, while a ResumePos of 42000 gives 42000 without a
  // search.
  int32_t start = b.ResumePos;
  if (o.bksk && b.ResumePos <= 0) {
    int32_t end = 0, ignored = 0;
    ctl.FindLeadingSilence(kBackgroundPlayer, kSilenceLimitMs, 0, &end, &ignored);
    start = end;
  }
  ctl.Seek(kBackgroundPlayer, start);
  ctl.Play(kBackgroundPlayer);
  b.Active = true;
  BacktrackEvents& ev = BacktrackSignals();
  emit ev.SongShown(e.Title, true);
  emit ev.LengthShown(FormatTimeString(ctl.Length(kBackgroundPlayer), true, false));
  if (!Ui().RoyaltyLogOff) LogBacktrack(e);
  emit ev.NoticeShown(std::string("Background") + " -> play:" + e.Title.substr(0, kNoticeTitleChars));
}

}  // namespace

BacktrackPlayerState& Backtrack() {
  static BacktrackPlayerState state;
  return state;
}
QTimer& BacktrackArmTimer() { return MakeTimer(armTimer, 200, true); }
QTimer& BacktrackGraphsTimer() { return MakeTimer(graphsTimer, 500, false); }

BacktrackEvents& BacktrackSignals() {
  static BacktrackEvents events;
  return events;
}

void SetBacktrackWindowLoaded(bool loaded) {
  Backtrack().WindowLoaded = loaded;
  emit BacktrackSignals().WindowLoadedChanged(loaded);
}

// step indexes the table directly here and in WaitStepValue, so it must lie between 0 and
// kWaitSteps - 1.
const char* WaitStepText(int step) { return kWaitStepTable[step].text; }
int32_t WaitStepValue(int step) { return kWaitStepTable[step].ms; }
// Picks the last step not above the stored value: 7000 passes 5000 but not 10000 and gives step 3.
// Anything below 1000 gives step 0, and 300000 or more gives step 13.
int WaitStepOf(int32_t storedMs) {
  int step = 0;
  while (step + 1 < kWaitSteps && storedMs >= kWaitStepTable[step + 1].ms) ++step;
  return step;
}

void LoadBacktrack(bool fromStart) {
  BacktrackPlayerState& b = Backtrack();
  if (fromStart) b.ResumePos = 0;
  const int32_t index = BacktrackSelIndex();
  // A list without a selection plays nothing: the redraw of an empty list leaves none.
  if (Count() > 0 && index >= 0 && index < Count()) {
    // e refers into the live list, so slots reached by the signals during PlayEntry must not
    // change the list.
    const FileEntry& e = BacktrackList()[size_t(index)];
    if (FileExists(e.FilePath)) {
      PlayEntry(e);
    } else {
      emit BacktrackSignals().SongShown("! " + e.Title, false);
      emit BacktrackSignals().LengthShown("not found");
    }
  }
  const ProgramSettings& o = Settings();
  if (FileExists(o.bkgimg2) || o.bkimgrand) {
    // A picture counts as active even when no song was started, so the next transport event can
    // end it.
    b.Active = true;
    ShowBacktrackPicture(false);
  }
}

void StopBacktrack() {
  ShowBacktrackPicture(true);
  ShowStopped();
}

void SelectNextBacktrack() {
  const int32_t count = Count();
  if (count == 0) return;
  BacktrackPlayerState& b = Backtrack();
  if (Settings().bkrnd) {
    std::uniform_int_distribution<int32_t> pick(0, count - 1);
    // Draws again while the pick equals the previous one; the count > 1 test ends the loop for a
    // single song, which can only repeat.
    int32_t index = pick(Random());
    while (index == b.LastRandom && count > 1) index = pick(Random());
    b.LastRandom = index;
    Select(index);
  } else {
    // Wraps at the end: with 5 songs, index 4 goes to 0, and a selection of -1 also moves to 0.
    Select(BacktrackSelIndex() + 1 < count ? BacktrackSelIndex() + 1 : 0);
  }
}

void ShowBacktrackPicture(bool restore) {
  BacktrackEvents& ev = BacktrackSignals();
  if (restore) {
    emit ev.PictureRestored();
    return;
  }
  const ProgramSettings& o = Settings();
  std::string file = o.bkgimg2;
  if (o.bkimgrand) {
    std::string folder = o.bkimgfold, patterns = "*.jpg;*.jpeg;*.gif;*.bmp";
    std::vector<std::string> found = ListFilesInFolder(folder, patterns, false, true);
    // The folder listing can end in an empty string, which must not be drawn as a file.
    if (!found.empty() && found.back().empty()) found.pop_back();
    // Without a match no signal goes out, and the picture on show stays.
    if (found.empty()) return;
    file = found[size_t(RandomIntNoRepeat(0, static_cast<int32_t>(found.size()) - 1))];
  }
  if (FileExists(file)) emit ev.PictureShown(file);
}

void BacktrackOnTransportStop() {
  BacktrackPlayerState& b = Backtrack();
  if (!b.WindowLoaded) return;
  QTimer& arm = BacktrackArmTimer();
  // Taken from the settings at each stop, so a changed wait time applies from the next arming.
  arm.setInterval(Settings().bkgtimewait);
  if (b.Active) {
    StopBacktrack();
  } else {
    arm.start();
  }
}

void BacktrackOnTransportStart() {
  if (!Backtrack().WindowLoaded) return;
  // Disarmed first, so a pending tick cannot start a background song over the main one.
  BacktrackArmTimer().stop();
  StopBacktrack();
}

void BacktrackOnPlayerEnded() {
  // After a stop Active is false, so a late end report does not start the next song.
  if (!Backtrack().Active) return;
  SelectNextBacktrack();
  LoadBacktrack(true);
}

bool BacktrackMayStart(bool logoShown) {
  audioctl::AudioControl& ctl = Viz3od();
  // Both main players, 0 and 1, must report one of these two states.
  const auto idle = [&ctl](int16_t player) {
    const int32_t status = ctl.Status(player);
    return status == 0 || status == 3;
  };
  return !PlaybackTimerRunning() && !video::VideoState().videoLoading && !Backtrack().Active &&
         !AudioState().AudioLoading && idle(0) && idle(1) && logoShown;
}

void BacktrackArmTick(bool mayStart) {
  BacktrackArmTimer().stop();
  if (mayStart) {
    const bool resume = Settings().Bkresume;
    LoadBacktrack(!resume);
    // Without resume the selection moves on as soon as the song has been loaded; with resume it
    // stays, so the same song continues from ResumePos.
    if (!resume) SelectNextBacktrack();
  } else if (Backtrack().Active) {
    // Unlike StopBacktrack, this does not restore the picture.
    ShowStopped();
  }
}

void BacktrackGraphsTick() {
  BacktrackPlayerState& b = Backtrack();
  if (b.Active) {
    // Sampled only on this tick, so a resumed song may repeat the stretch since the last one.
    b.ResumePos = Viz3od().Position(kBackgroundPlayer);
    // Rounds to the nearest second: 1499 ms shows 1, 1500 ms shows 2.
    const int32_t seconds = (b.ResumePos + 500) / 1000;
    emit BacktrackSignals().TimeShown(FormatTimeString(seconds, false, false));
    b.ButtonHighlighted = !b.ButtonHighlighted;
  } else {
    b.ButtonHighlighted = false;
  }
  // Sent when inactive too, so the button loses a highlight left over from the last blink.
  emit BacktrackSignals().ButtonBlinked(b.ButtonHighlighted);
}

}  // namespace tb
