#pragma once
#include <QObject>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/interface_slot.h"

namespace tb::video {

// The web-video module's state, one for the program's run.
struct WebVideoState {
  bool pageReady = false;   // the player page said it is ready: script commands go only then
  int32_t position = 0;     // whole seconds
  int32_t duration = 0;     // whole seconds; 0 until the page told it
  int32_t idleReports = 0;  // position reports since the last duration, state or error message
  bool termsAccepted = false;
  bool serviceChecked = false;
  bool paused = false;      // the page is loaded but not playing: the play button resumes it
  std::string testLog;
  void reset() { *this = WebVideoState(); }
};
WebVideoState& WebVideo();

// What the web-video module needs of the main window: its embedded browser, the terms dialog
// and the update check. The main window registers it at load.
class WebVideoHost {
 public:
  virtual ~WebVideoHost() = default;
  virtual void Navigate(const std::string& url) = 0;
  virtual void ExecScript(const std::string& code) = 0;
  // The terms of the video site asked once; true when the performer ticked the box.
  virtual bool AcceptTerms(const std::string& termsAddress) = 0;
  virtual void CheckForNewVersion() = 0;
};
extern InterfaceSlot<WebVideoHost> WebVideoHostSlot;

// What the web-video module tells the windows.
class WebVideoEvents : public QObject {
  Q_OBJECT
 signals:
  // FrameYoutube and FrameShowOnYoutube shown, the mixing and fade buttons disabled, the
  // display timer on; the tablet button only when asked.
  void WebVideoModeEntered(bool showTablet);
  void WebVideoModeLeft();
  void TotalTimeShown(const std::string& text);
  // CmdImport follows FrameYoutube's visibility: a web video not in the database plays.
  void ImportButtonFollowsFrame();
  // The open monitor's logo and CD+G pictures hidden: the web video shows there.
  void MonitorPicturesHideRequested();
  // LabelTitle of a web video not in the database, in its colour.
  void TitleShown(const std::string& title, int32_t bgr);
  // The list test mode moves on to the next song of the list; its timer stops.
  void NextInListRequested();
  void TestTimerStopRequested();
};
WebVideoEvents& WebEvents();

// The video site's watch page of a link and its terms page; empty when the host is not set.
std::string WatchAddress(std::string_view link);
std::string TermsAddress();

// The link as the player takes it: a video identifier, optionally "?" and the site's
// parameters (letters, digits and "=&_-." only). Nothing for anything else.
std::optional<std::string> CheckedVideoLink(std::string_view link);

// Loads and starts a web video song: the service's version gate once a run, the song's texts
// (from infoFile, a .ytb file, when given), then StartYoutubeVideo. From the play button a
// paused video only resumes. While the MIDI recorder runs the song stays as it is.
void PlayYoutubeSong(const std::string& link, const std::string& title, const std::string& infoFile,
                     bool fromPlayButton, bool loadStoredParams);
// A web video song by its path: a .ytb link file, else the link itself (a database row, the
// web-video list), with its stored parameters.
void LoadWebVideoSong(const std::string& path);
// The terms (once a run), the current song's watch page in the system browser, the main
// window into its web-video mode.
void StartYoutubeVideo();
void CloseYoutubePlayer();
void OpenYoutubeInBrowser();
void ShowYoutubeIdlePage();
// The service's version gate: false only when the service names a newer version than ours.
bool IsYoutubeServiceCurrent();

// The link of a .ytb link file, its first line unscrambled; empty for a file without CR LF.
std::string YoutubeLinkOfFile(const std::string& path);
// Line part + 1 of a .ytb link file; part 0 also fills the current song's texts from its
// lines 2 to 5 (title, interpreter, author, key) as far as the file has three or more.
std::string ReadYoutubeSongInfo(const std::string& path, int part);

std::string GetYoutubeAudioDeviceName();

// The transport: script commands, sent only while the page is ready.
void SeekYoutube(int32_t seconds);
void PauseResumeYoutube();
void PlayYoutubeVideo();
void RequestYoutubeDuration();
void RewindYoutube();
void ForwardYoutube();

// One message of the player page (its title): "ytb_redy|d", "ytb_ctme|p", "ytb_cdur|d",
// "ytb_stat|s", "ytb_errr", "ytb_ckOK"; others are ignored.
void HandleYoutubeCallback(const std::string& message);
// The embedded browser's callbacks: a page title goes to HandleYoutubeCallback (an empty one
// nowhere); the results of page scripts are not used.
void OnWebTitle(const std::string& text);
void OnWebScriptResult(const std::string& text);

void SkipToNextYoutubeTest();
void LogYoutubeTestFailure();

}  // namespace tb::video
