#pragma once
#include <QObject>
#include <QPointer>

#include <string>

#include "remote/view/tcp_w.h"

namespace tb {

class LyricAreaPanel;
class Mainw;
class MusicStandBox;
class SongListPanel;
class SongRoadSteps;
class SongTitlePanel;
class TempoKeyPanel;
class TimeLinePanel;

// The main window's side of the remote control window: what the phones and the web monitor
// read of the player, the commands they give it, and the window itself, opened from the
// Tools menu and the status bar's web monitor button. The players' announcements reach the
// window through the engines' events. The phones' list pages are those of the song list.
class MainwRemote : public QObject, public TcpWHost {
  Q_OBJECT
 public:
  // lyric: the lyric area, whose logo tells that no song shows and whose sink takes the keys;
  // road: loads and books the phones' songs; titles, tempoKey, timeLine and stand: what the
  // phones read of the song.
  MainwRemote(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric, SongRoadSteps& road,
              const SongTitlePanel& titles, const TempoKeyPanel& tempoKey, const TimeLinePanel& timeLine,
              const MusicStandBox& stand);
  ~MainwRemote() override;

  // Loads the window, or shows it again when it runs in the background.
  void Show();
  TcpW* Window() const { return window_; }
  // The account code the window's messages carry; empty while the program has none.
  std::string AccountCode;

  void OpenSongList(int n) override;
  remote::RemoteSongList ShowSongList(int n) override;
  std::vector<std::string> SongListNames() override;
  void SelectRemoteSong(long i, int mode) override;
  void PrepareRemoteValues(remote::RemoteValues& values) override;
  QImage CdgPicture() override;
  std::string DisplayPicturePath() override;
  std::string MusicStandText() override;
  remote::WebMonitorContext CurrentSong() override;
  bool SyncPosition(int32_t& data, double& ratio, bool& playing) override;
  std::string SongFileById(long id) override;
  void BookRequestedSong(const std::string& file, const remote::WebMonitorMessage& m) override;
  void AddRequestedSongToF10(const std::string& file, const remote::WebMonitorMessage& m) override;
  void PlayRequestedSong(const std::string& file) override;
  // kind -1: the window's first activation, with the song already playing.
  remote::SongAnnouncement AnnouncedSong(int kind) override;
  void BlinkWebMonitorButton(bool restore) override;
  void FocusMainWindow() override;
  bool MarkWebReport() override;

 private:
  Mainw& main_;
  SongListPanel& list_;
  LyricAreaPanel& lyric_;
  SongRoadSteps& road_;
  const SongTitlePanel& titles_;
  const TempoKeyPanel& tempoKey_;
  const TimeLinePanel& timeLine_;
  const MusicStandBox& stand_;
  QPointer<TcpW> window_;
  // The lyric values keep what they were while a song without lyrics plays.
  std::string line_, nextLine_, sung_;
  std::string totalTime_;  // the total-time caption, shown on the time line
};

// The program's one account code, as the sync service's account replies gave it; empty while
// the program has none.
std::string ProgramAccountCode(const Mainw& main);

}  // namespace tb
