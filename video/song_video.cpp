/*
 * Puts a background video behind a song and extracts a video's sound into a WAV or MP3 file.
 * Loading hands the path to one of two engines, sets the volume of the video's own player and then
 * starts playback if wanted. The export polls a writer object while a nested event loop keeps the
 * program responsive, then copies or converts the written file and deletes it. Failures of the
 * export are collected as text and end in one dialog.
 */
#include "video/song_video.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "audio/player_levels.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/helper_app_conversion.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "platform/audioctl/video_object.h"
#include "settings/program_settings.h"
#include "video/tff_player.h"
#include "video/video_state.h"
#include "video/video_transport.h"
#include "video/video_windows.h"

namespace tb::video {
namespace {

using midi::MidiEvents;
using midi::Raise;

constexpr int kPollMs = 100;
// A sound that takes longer than this to write is taken as stuck.
constexpr auto kLongestExtraction = std::chrono::minutes(10);

void TurnEventLoop() {
  QEventLoop loop;
  QTimer::singleShot(kPollMs, &loop, &QEventLoop::quit);
  loop.exec();
}

// The extracted file placed over the target by a rename of a copy beside it.
std::string ReplaceTarget(const std::string& written, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Being in the target's own folder, the copy can be renamed within one file system; a direct
  // rename from TMP could fail across two.
  const std::string part = target + ".part";
  fs::copy_file(written, part, fs::copy_options::overwrite_existing, ec);
  // Skipped after a failed copy, so a partial file never replaces the target.
  if (!ec) fs::rename(part, target, ec);
  if (!ec) return {};
  fs::remove(part, ec);
  return "cannot write " + target;
}

// The engine lock is held only while the kind is read, so the caller goes on without it.
SongKind CurrentKind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

}  // namespace

void LoadSongVideo(const std::string& path, bool noStart) {
  if (!FileExists(path)) return;
  Raise(&MidiEvents::NotificationShown, std::string(" Loading Video... "));
  VideoWindows& w = VideoWindowsSlot.Get();
  if (LibraryEngineOn()) {
    LoadVideoPlayerFile(path, w.MainPicture(), w.MonitorPicture(), true);
  } else if (VideoEngine* engine = OtherVideoEngine()) {
    engine->Open(path);
  }
  // The video's own sound is silenced, unless its player carries the song's sound.
  const int16_t p = VideoState().videoSoundPlayer;
  if (CurrentKind() != kAudioSong || p != AudioState().CurrentMainPlayer) SetAudioPlayerVolume(p, 0, -1);
  w.ShowMonitorPicture();
  if (!noStart) PlayVideo(Settings().AssLoopVid ? -1 : 0);
  Raise(&MidiEvents::NotificationShown, std::string());
  w.LayOutMonitor();
}

bool ExportSongVideo(const std::string& sourcePath, const std::string& targetPath, bool toMp3,
                     const std::function<bool()>& stopRequested) {
  // The wait lets events run, and with them a second export: it would share the written file.
  static bool running = false;
  if (running) {
    DialogBox().Query("Error extracting video , Err: another extraction is running", DialogBox().OKOnly(), "", 0);
    return false;
  }
  // Set only after the refusal above, so a refused call cannot clear the flag of the running one;
  // Done clears it on every later way out.
  running = true;
  struct Done {
    ~Done() { running = false; }
  } done;
  audioctl::VideoObject video(Paths().TempFolderPath);
  video.Load(sourcePath);
  video.StartSoundWriting();
  const auto deadline = std::chrono::steady_clock::now() + kLongestExtraction;
  std::string failure;
  // A written path ends the wait with failure still empty, while a failure ends it with its text.
  while (video.WrittenPath().empty() && (failure = video.Failure()).empty()) {
    if (stopRequested()) {
      failure = "stopped";
    } else if (std::chrono::steady_clock::now() > deadline) {
      failure = "the sound took too long to extract";
    } else {
      TurnEventLoop();
      continue;
    }
    // Reached only on a stop or a timeout.
    break;
  }
  video.Close();
  const std::string written = video.WrittenPath();
  if (failure.empty() && !toMp3) failure = ReplaceTarget(written, targetPath);
  if (failure.empty() && toMp3 &&
      !ConvertAudioWithHelperApp(written, targetPath, AudioPanels().Mp3ExportQuality, TurnEventLoop)) {
    failure = "the MP3 conversion failed";
  }
  // Deleted only now, as the copy and the conversion read it; an error here does not change the
  // result.
  std::error_code ec;
  if (!written.empty()) std::filesystem::remove(written, ec);
  if (failure.empty()) return true;
  DialogBox().Query("Error extracting video , Err: " + failure, DialogBox().OKOnly(), "", 0);
  return false;
}

}  // namespace tb::video
