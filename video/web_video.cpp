/*
 * Plays web videos as songs: it checks the link, opens the watch page in the system browser and
 * follows a player page through short text messages. PlayYoutubeSong stops the old song, sets the
 * texts and the song kind, then hands over to StartYoutubeVideo. In the other direction page
 * titles pass through OnWebTitle to HandleYoutubeCallback, which updates the one webVideo state
 * and emits WebEvents signals. Script commands go out through SendScript, which drops them until a
 * ytb_redy message has set pageReady.
 */
#include "video/web_video.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <QTime>

#include "audio/audio_song_state.h"
#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_services.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/notice_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_interfaces.h"
#include "midi/song_model.h"
#include "midi/ui_wait.h"
#include "platform/os/input_file.h"
#include "platform/os/open_url.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/audio_song_params.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/web_video_link.h"

namespace tb::video {
namespace {

using midi::Caption;
using midi::MidiEvents;
using midi::Raise;

constexpr int32_t kLastMarkedSongId = 19999999;
constexpr int32_t kProgramVersion = 16013;
constexpr int32_t kServiceTimeoutMs = 10000;
constexpr int64_t kTestStepWaitMs = 500;
constexpr size_t kLongestLink = 200;

WebVideoState webVideo;
ProgramStateReset webVideoReset("video.WebVideo", [] { webVideo.reset(); });

UiWait& TestWait() {
  static UiWait wait;
  return wait;
}

// Commands sent before the page is ready are dropped, not queued, so a caller must not count on a
// later delivery.
void SendScript(const std::string& code) {
  if (!webVideo.pageReady) return;
  try {
    WebVideoHostSlot.Get().ExecScript(code);
  } catch (const std::exception&) {
    // A page that refuses a command leaves the song as it is.
  }
}

void MarkPlayed() {
  const int32_t id = CurrentSongSlot().Id;
  if (id > 0 && id <= kLastMarkedSongId) PlayedSongLog().PlayedSongIds.insert(id);
}

// The number of a message's value field, its fraction dropped; nothing without a field.
std::optional<int32_t> MessageValue(const std::string& message) {
  const size_t bar = message.find('|');
  if (bar == std::string::npos) return std::nullopt;
  // Without a second bar the count is larger than the rest of the text, and substr then takes all
  // of it. In "ytb_ctme|12.9" the bar is at 8, the field is "12.9" and the result 12.
  const std::string field = message.substr(bar + 1, message.find('|', bar + 1) - bar - 1);
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  // strtod leaves end at the start when no number was read, as for "x"; infinity and NaN are
  // refused too.
  if (end == field.c_str() || !std::isfinite(value)) return std::nullopt;
  // Clamped before the cast, because casting a double outside the int32_t range is undefined.
  return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

void ShowDuration() {
  emit WebEvents().TotalTimeShown(FormatTimeString(webVideo.duration, false, false));
}

bool IsLinkCharacter(char c, bool inParameters) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') return true;
  return inParameters && (c == '=' || c == '&' || c == '.');
}

}  // namespace

InterfaceSlot<WebVideoHost> WebVideoHostSlot("WebVideoHost");

WebVideoState& WebVideo() { return webVideo; }

WebVideoEvents& WebEvents() {
  static WebVideoEvents events;
  return events;
}

std::string WatchAddress(std::string_view link) {
  const std::string& site = Settings().OnlineAddresses.WebVideoSite;
  if (site.empty()) return "";
  return site + "/watch?v=" + std::string(link);
}

std::string TermsAddress() {
  const std::string& site = Settings().OnlineAddresses.WebVideoSite;
  if (site.empty()) return "";
  return site + "/static?template=terms";
}

// The identifier is what stands before the first "?". Only that one "?" is skipped in the loop, so
// a second one is refused; ".", "=" and "&" pass only after it. "a-b_c?t=30&list=x.y" passes,
// "../x" does not.
std::optional<std::string> CheckedVideoLink(std::string_view link) {
  const size_t q = link.find('?');
  const std::string_view id = link.substr(0, q);
  if (id.empty() || id.size() > 64 || link.size() > kLongestLink) return std::nullopt;
  for (size_t i = 0; i < link.size(); ++i) {
    if (i == q) continue;
    if (!IsLinkCharacter(link[i], q != std::string_view::npos && i > q)) return std::nullopt;
  }
  return std::string(link);
}

// Answers true whenever no version can be read: no server set, a page shorter than 17 characters,
// or text that is not a number, which strtol turns into 0. The version stands in the five
// characters from index 16: "0123456789abcdef16014xx" gives 16014, above kProgramVersion, so the
// answer is false.
bool IsYoutubeServiceCurrent() {
  const std::string& server = Settings().OnlineAddresses.VendorServer;
  if (server.empty()) return true;
  const std::string page = HttpGetText(server + "tbversfr_new.php", kServiceTimeoutMs);
  if (page.size() < 17) return true;
  const std::string field = page.substr(16, 5);
  const long version = std::strtol(field.c_str(), nullptr, 10);
  return version <= kProgramVersion;
}

void OpenYoutubeInBrowser() {
  const std::string address = WatchAddress(CurrentSongSlot().File);
  if (!address.empty()) os::OpenUrl(address);
}

void ShowYoutubeIdlePage() {
  WebVideoHostSlot.Get().Navigate("file://" + os::ProgramFolder() + "/res/youtubesongs.html");
}

std::string YoutubeLinkOfFile(const std::string& path) {
  return ReadYoutubeLinkLines(path).empty() ? std::string() : ReadYoutubeLink(path);
}

std::string ReadYoutubeSongInfo(const std::string& path, int part) {
  const std::vector<std::string> lines = ReadYoutubeLinkLines(path);
  // The texts are set only when the file has at least three lines. Author and key keep their old
  // values when lines four and five are absent, so a caller that wants them empty must clear them
  // first.
  if (part == 0 && lines.size() >= 3) {
    SongSettings& s = CurrentSongSettings();
    s.Title = lines[1];
    s.Interpreter = lines[2];
    if (lines.size() >= 4) s.Author = lines[3];
    if (lines.size() >= 5) s.KeyText = lines[4];
  }
  if (part < 0 || size_t(part) >= lines.size()) return "";
  return lines[size_t(part)];
}

std::string GetYoutubeAudioDeviceName() {
  audioctl::AudioControl& ctl = Viz3od();
  if (ctl.Devices().Count() >= 1) return ctl.DeviceName(0);
  return "No Windows Audio Found!";
}

void SeekYoutube(int32_t seconds) { SendScript("seekVideo(" + std::to_string(seconds) + ")"); }
void PauseResumeYoutube() { SendScript("pauseresumeVideo()"); }
void PlayYoutubeVideo() { SendScript("playVideo()"); }
void RequestYoutubeDuration() { SendScript("getDuration()"); }

// Works from the last known position. With FFAudioMs 3000 and position 1 the target is 1 - 3 = -2,
// raised to 0.
void RewindYoutube() {
  const double step = Settings().FFAudioMs / 1000.0;
  const auto target = static_cast<int32_t>(std::max(0.0, std::round(webVideo.position - step)));
  SeekYoutube(target);
  // Moved at once, so that a second press before the next report goes on from the new target. It
  // moves even when SendScript dropped the command.
  webVideo.position = target;
}

void ForwardYoutube() {
  const double step = Settings().FFAudioMs / 1000.0;
  const auto target = static_cast<int32_t>(std::min<double>(webVideo.duration, std::round(webVideo.position + step)));
  SeekYoutube(target);
  webVideo.position = target;
}

void OnWebTitle(const std::string& text) {
  if (!text.empty()) HandleYoutubeCallback(text);
}

void OnWebScriptResult(const std::string&) {}

void HandleYoutubeCallback(const std::string& message) {
  const std::string kind = message.substr(0, 8);
  const bool testMode = Ui().YoutubeTestMode;
  if (kind == "ytb_errr") {
    webVideo.idleReports = 0;
    webVideo.paused = false;
    webVideo.pageReady = false;
    if (testMode) LogYoutubeTestFailure();
    return;
  }
  if (kind == "ytb_ckOK") {
    if (testMode) SkipToNextYoutubeTest();
    return;
  }
  if (kind != "ytb_redy" && kind != "ytb_ctme" && kind != "ytb_cdur" && kind != "ytb_stat") return;
  // The page writes a value right after its kind: "ytb_redy3|1" is no ready message.
  if (message.size() <= kind.size() || message[kind.size()] != '|') return;
  const std::optional<int32_t> value = MessageValue(message);
  if (!value) return;
  if (kind == "ytb_redy") {
    webVideo.pageReady = true;
    // Ready counts as paused, so the play button starts the loaded page instead of loading it
    // again.
    webVideo.paused = true;
    webVideo.duration = *value;
    ShowDuration();
  } else if (kind == "ytb_ctme") {
    ++webVideo.idleReports;
    webVideo.position = *value;
    // Asked again with each report until a message brings a duration other than 0.
    if (!testMode && webVideo.duration == 0) RequestYoutubeDuration();
    // In test mode a position above 0 shows that the video plays. At position 0 the reports are
    // counted: after a reset the fifth leaves idleReports at 5, the sixth makes it 6 and logs the
    // video as failed.
    if (testMode && webVideo.position > 0) SkipToNextYoutubeTest();
    else if (testMode && webVideo.position == 0 && webVideo.idleReports > 5) LogYoutubeTestFailure();
  } else if (kind == "ytb_cdur") {
    webVideo.idleReports = 0;
    webVideo.duration = *value;
    ShowDuration();
  } else {
    webVideo.idleReports = 0;
    switch (*value) {
      case 0:
        // While a crossfade runs the end of this video must not end the song, so neither flag
        // changes.
        if (!Ui().CrossfadeRunning) {
          Song().SongEndFlag = true;
          webVideo.paused = false;
        }
        break;
      case 2: webVideo.paused = true; break;
      case 1:
      case -1: webVideo.paused = false; break;
      default: break;
    }
  }
}

void SkipToNextYoutubeTest() {
  TestWait().After(kTestStepWaitMs, [] { emit WebEvents().NextInListRequested(); });
}

void LogYoutubeTestFailure() {
  const SongEntry& song = CurrentSongSlot();
  webVideo.testLog += QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString() + "\t - " + song.File + "\t\t\t" + Utf8Left(song.Title, 64) + "\r\n";
  SaveTextFile(os::ProgramDataFolder() + "/YTB_RESULTS.txt", webVideo.testLog, false);
  SkipToNextYoutubeTest();
}

void StartYoutubeVideo() {
  // Zero marks the duration as unknown, which outside test mode makes the next position report ask
  // for it.
  webVideo.duration = 0;
  ShowYoutubeIdlePage();
  if (!webVideo.termsAccepted) {
    webVideo.termsAccepted = WebVideoHostSlot.Get().AcceptTerms(TermsAddress());
    if (!webVideo.termsAccepted) return;
  }
  OpenYoutubeInBrowser();
  ClearLocators();
  Raise(&MidiEvents::RefreshLocatorButtonsRequested);
  emit WebEvents().WebVideoModeEntered(Settings().TabletPosMode != 2);
}

void CloseYoutubePlayer() {
  if (Ui().YoutubeTestMode) emit WebEvents().TestTimerStopRequested();
  webVideo.pageReady = false;
  webVideo.position = 0;
  emit WebEvents().WebVideoModeLeft();
  ShowYoutubeIdlePage();
}

void PlayYoutubeSong(const std::string& link, const std::string& title, const std::string& infoFile,
                     bool fromPlayButton, bool loadStoredParams) {
  if (RunFlags().MidiRecordingOn) {
    midi::Notice("MIDI IS IN RECORDING. Exit record to play youtube files");
    return;
  }
  if (!webVideo.serviceChecked) {
    if (!IsYoutubeServiceCurrent()) {
      DialogBox().Query(InterfaceTexts().GetOr("ytb_update", "To use the YouTube service you need to update the software"),
                        DialogBox().OKOnly(), InterfaceTexts().GetOr("warning", "Warning!"), 1);
      WebVideoHostSlot.Get().CheckForNewVersion();
      return;
    }
    // Set only after a passed check; after a refusal the next play asks the service again.
    webVideo.serviceChecked = true;
  }
  SongEntry& song = CurrentSongSlot();
  AudioSongState& a = AudioState();
  a.IsZip = a.IsStream = a.IsAgv = a.MultitrackLoaded = false;
  // Only a link in the site's own characters reaches the pages and the script commands.
  const std::optional<std::string> checked = CheckedVideoLink(link);
  // A refused link leaves File empty and returns before the title or the playing song is touched.
  song.File = checked.value_or("");
  if (!checked || checked->size() < 3) return;
  // A resume returns before StopSong, so the texts and the loaded page stay as they are.
  if (fromPlayButton && webVideo.paused) {
    PlayYoutubeVideo();
    MarkPlayed();
    return;
  }
  StopSong();
  if (StylePlayerRunning()) Raise(&MidiEvents::StyleSyncStopRequested);
  Raise(&MidiEvents::HideCdgPictureRequested);
  {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.SongPosition = 0;
    m.PlayIndex = 0;
    m.TempoRatio = 1.0;
  }
  for (Caption c : {Caption::LblTempo, Caption::LabelCurrentMidiPos, Caption::LabelSignature}) midi::ShowCaption(c, "N/A");
  // LoadAudioSongParams runs here only when the flag is false, as in the call from
  // LoadWebVideoSong.
  if (!loadStoredParams) LoadAudioSongParams(true);
  SongSettings& s = CurrentSongSettings();
  // A song with an id keeps its own title. With id 0 the title comes from the caller, and the info
  // file's title, when there is one, replaces it.
  if (song.Id != 0) {
    midi::ShowCaption(Caption::LabelTitle, song.Title);
  } else {
    emit WebEvents().TitleShown(title, int32_t(Settings().Videocol));
    song.Title = title;
    // Cleared first because ReadYoutubeSongInfo fills author and key only when the file has those
    // lines.
    s.Author.clear();
    s.KeyText.clear();
    if (!infoFile.empty()) {
      ReadYoutubeSongInfo(infoFile, 0);
      if (!s.Title.empty()) song.Title = s.Title;
    }
  }
  midi::ShowCaption(Caption::LabelInterpreter, s.Interpreter);
  midi::ShowCaption(Caption::LabelAuthor, s.Author);
  if (a.HasSongEvents) Raise(&MidiEvents::ShowEventsLabelRequested);
  song.File = *checked;
  midi::ShowCaption(Caption::LabelCurrent, song.Title + " - " + s.Interpreter);
  Raise(&MidiEvents::EnableSaveButtonRequested);
  Raise(&MidiEvents::ClearChordGridRequested, false);
  LyricsEngineSlot.Get().ResetLyrics();
  {
    std::lock_guard lock(EngineMutex());
    // Set after StopSong, so the old song was stopped under its own kind, and before
    // StartYoutubeVideo, so the kind holds even when the terms are refused.
    Song().SongKind = kWebVideoSong;
  }
  StartYoutubeVideo();
  if (song.Id == 0) emit WebEvents().ImportButtonFollowsFrame();
  if (Ui().KarMonitorOpen) emit WebEvents().MonitorPicturesHideRequested();
  Raise(&MidiEvents::FocusRequested, midi::FocusTarget::Picture1);
}

void LoadWebVideoSong(const std::string& path) {
  // A link file needs at least one character before its extension: "a.ytb" has size 5 and is read
  // as a file, while ".ytb" alone has size 4 and is taken as a link.
  const bool linkFile = path.size() > 4 && UpperLastThree(path) == "YTB" && path[path.size() - 4] == '.';
  // Tried first, so that an unreadable link file ends in a notice while the old song stays.
  if (linkFile && !os::ReadInputFile(path, kLargestLinkFile)) {
    midi::Notice("Cannot load : " + path);
    return;
  }
  const std::string link = linkFile ? YoutubeLinkOfFile(path) : path;
  const SongEntry& song = CurrentSongSlot();
  const std::string title = !song.Title.empty() ? song.Title : linkFile ? GetFileNameFromPath(path, false) : path;
  PlayYoutubeSong(link, title, linkFile ? path : "", false, false);
}

}  // namespace tb::video
