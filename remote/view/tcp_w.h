#pragma once
// "Tamboro Web Monitor & Remote Control": the TCP remote control for phones and the web
// monitor's requests and messages panel, driven by a 100 ms tick.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "remote/cdg_frame_bitmap.h"
#include "remote/remote_server.h"
#include "remote/web_monitor.h"
#include "remote/web_monitor_client.h"
#include "remote/web_monitor_stream.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace tb {

class KawButton;

// What the window reads of the program and asks of it; the main window gives it.
class TcpWHost : public remote::RemoteActions {
 public:
  // The current values of the remote clients, lyric group and chords included.
  virtual void PrepareRemoteValues(remote::RemoteValues& values) = 0;
  // The CD+G picture box's pixels while a CD+G song is loaded, else a null image.
  virtual QImage CdgPicture() = 0;
  virtual std::string DisplayPicturePath() = 0;
  virtual std::string MusicStandText() = 0;
  // The song, its times and colours as the web monitor's messages carry them.
  virtual remote::WebMonitorContext CurrentSong() = 0;
  // The play position and speed ratio; false for song kinds that send no sync event.
  virtual bool SyncPosition(int32_t& data, double& ratio, bool& playing) = 0;
  virtual std::string SongFileById(long id) = 0;
  // A requested song booked as the next one, added to the booking list with the user's name,
  // or loaded at once keeping the booked next song.
  virtual void BookRequestedSong(const std::string& file, const remote::WebMonitorMessage& m) = 0;
  virtual void AddRequestedSongToF10(const std::string& file, const remote::WebMonitorMessage& m) = 0;
  virtual void PlayRequestedSong(const std::string& file) = 0;
  // What the announcement of a song that begins reads; kind: 0 MIDI loaded, 1 audio starts,
  // 2 video starts. The lyric entries are collected without touching the next-song labels.
  virtual remote::SongAnnouncement AnnouncedSong(int kind) = 0;
  // The main window's web monitor button: the blink's other colour, or its first one back.
  virtual void BlinkWebMonitorButton(bool restore) = 0;
  // The keyboard back to the main window's picture area while the main window shows.
  virtual void FocusMainWindow() = 0;
  // The database window opened with its web report button marked; true once it shows.
  virtual bool MarkWebReport() = 0;
};

// The remote control switch; it outlives the window.
bool& RemoteControlEnabled();

class TcpW : public QWidget {
  Q_OBJECT
 public:
  // The status box keeps the last lines only.
  static constexpr int kStatusLines = 500;

  TcpW(TcpWHost& host, std::string accountCode, QWidget* parent = nullptr);
  ~TcpW() override;

  std::string codCliente() const { return account_; }
  void sendJson(const std::string& action, const std::string& status, int32_t& data, double ratio);
  void RSTimer1_Timer();
  void ButtonEnableRemoteControl_Click();
  void ButtonEnableWebMonitor_Click();
  void PollWebMonitorIntoGrid(bool sinceStart, bool markNew);
  void RefreshWebMonitorMessages();
  void FlexWebUsers_SelChange();
  void ButtonDelete_Click(int index);
  void ButtonSendMessage_Click();
  void ButtonSendToAll_Click();
  void BanSelectedUser(const std::string& period);
  void BookRequestedSong();
  void AddRequestedSongToF10();
  void PlayRequestedSong();
  void StoreMotto();
  void CmdSize_Click();
  void ButtonSendList_Click();
  void SizeWebUsersGrid();
  // Right button on a row: book, queue, answer, ban and play; any button on the link.
  void FlexWebUsers_MouseDown(int button);
  void LabelLink_MouseDown();
  // Rotation in steps of 120 a notch, positive away from the user.
  void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos);
  // A song begins: announced to the web monitor, its picture streamed.
  void CheckInitSongWebMonitor(int kind);
  // The web monitor's "stop", after the streams' ends had a moment to arrive.
  void SendStopEvent();
  void SendStopEventSoon(bool thenClose);

  remote::RemoteServer& Server() { return *server_; }
  QString LinkAddress() const;

  KawButton* ButtonEnableRemoteControl = nullptr;
  KawButton* ButtonEnableWebMonitor = nullptr;
  QPlainTextEdit* TextReceived = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelIpAddress = nullptr;
  QLabel* LabelUserCode = nullptr;
  QLabel* LabelWebMonitor = nullptr;
  QLabel* LabelLink = nullptr;
  KawButton* CmdQr = nullptr;
  KawButton* ButtonSendList = nullptr;
  KawButton* CmdSize = nullptr;
  QWidget* FrameBottom = nullptr;
  QTableWidget* FlexWebUsers = nullptr;
  KawButton* ButtonSendMessage = nullptr;
  KawButton* ButtonSendToAll = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelSong = nullptr;
  QLabel* LabelMessage = nullptr;
  KawButton* ButtonDelete[3] = {};
  KawButton* ButtonRefreshMessage[2] = {};
  QComboBox* ComboMsgRefresh = nullptr;
  QLabel* LabelMessageRefresh = nullptr;
  QLineEdit* TextMotto = nullptr;
  QTimer RSTimer1;

 signals:
  // The QR button: the page address to show as a QR code.
  void QrRequested(const QString& address);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillGrid(int n, const std::vector<remote::WebMonitorMessage>& messages, bool markNew);
  // One empty row, as the grid starts.
  void ClearGrid();
  const remote::WebMonitorMessage* SelectedMessage() const;
  // The selected message's song file; a missing one is told in the status box.
  std::string RequestedFile(const remote::WebMonitorMessage& m);
  void Unload();
  void AppendStatus(const QString& text);
  void Post(const std::string& json);
  // The account, web code and motto every message carries.
  void FillContext(remote::WebMonitorContext& context) const;

  TcpWHost& host_;
  std::string account_, webCode_;
  std::unique_ptr<remote::RemoteServer> server_;
  remote::WebMonitorClient client_;
  remote::WebMonitorStream stream_;
  remote::WebMonitorAnnouncer announcer_;
  remote::CdgFrameCompressor frames_;
  std::vector<remote::WebMonitorMessage> messages_;  // WebMonitorMessageList
  int previousRows_ = 0;
  bool markNextPoll_ = false;
  bool selectLastAfterPoll_ = false;
  int ticks_ = 0;
  bool activated_ = false;
  bool unloaded_ = false;
  QSize loadSize_;
  int gridLoadHeight_ = 0;
  int margin_ = 0;  // the right margin, as measured at load
};

}  // namespace tb
