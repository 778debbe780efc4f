/*
 * Adapts the main window and four of its helpers to the OptionsHost interface, so that code
 * holding an OptionsHost reaches them without knowing their types. The five classes are only
 * forward-declared here, which is enough for references and keeps their headers out of this one.
 */
#pragma once
#include "options/options_host.h"

namespace tb {

class Mainw;
class NoticeTimer;
class PadWindowPanel;
class ShellCommands;
class SongTitlePanel;

// What the options window asks of the main window when the Tools menu opens it.
class MainwOptionsHost : public OptionsHost {
 public:
  MainwOptionsHost(Mainw& main, NoticeTimer& notify, PadWindowPanel& pad, SongTitlePanel& titles, ShellCommands& shellCmds)
      : main_(main), notify_(notify), pad_(pad), titles_(titles), shellCmds_(shellCmds) {}
  QWidget* MainWindow() override;
  void ShowNotice(const std::string& text) override;
  bool IsAudioPlaying() override;
  void CloseCurrentSong() override;
  void HidePadWindow() override;
  void UnloadSideWindows() override;
  void SetKeyCommandsSuspended(bool suspended) override;
  void ResetTitleLabels() override;
  void SetChannelGainSliderShown(bool shown) override;
  void ClearShownSongList() override;
  void ApplyOptions() override;
  void UnloadLoadingWindow() override;
  void ShowSupportBox() override;
  StdFont KaraokeDisplayFont() override;
  void SetKaraokeDisplayFont(const StdFont& font) override;

 private:
  // The host owns none of these five, so each must outlive it.
  Mainw& main_;
  NoticeTimer& notify_;
  PadWindowPanel& pad_;
  SongTitlePanel& titles_;
  ShellCommands& shellCmds_;
};

}  // namespace tb
