#pragma once
#include <string>

#include "controls/font_dialog.h"

class QWidget;

namespace tb {

// What the options window needs of the main window and the windows around it; the main
// window hands itself to the window it opens, tests hand a fake.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  virtual QWidget* MainWindow() = 0;  // shown, hidden, its left edge; owner of the questions
  virtual void ShowNotice(const std::string& text) = 0;  // LabelSave, restarting TimerNotify
  virtual bool IsAudioPlaying() = 0;
  virtual void CloseCurrentSong() = 0;
  virtual void HidePadWindow() = 0;  // when it has been loaded
  virtual void UnloadSideWindows() = 0;
  virtual void SetKeyCommandsSuspended(bool suspended) = 0;
  // LabelTitle "No song Loaded", labelTitleNext "STOP", the three labels emptied and the
  // booked next song cleared.
  virtual void ResetTitleLabels() = 0;
  virtual void SetChannelGainSliderShown(bool shown) = 0;  // SliderCHGain
  virtual void ClearShownSongList() = 0;                   // ShownSongList := 0
  virtual void ApplyOptions() = 0;
  virtual void UnloadLoadingWindow() = 0;  // FormLoading
  virtual void ShowSupportBox() = 0;       // the main window's CmdHelp
  // The font the main window's karaoke display draws with, and its lyric strip over video.
  virtual StdFont KaraokeDisplayFont() = 0;
  virtual void SetKaraokeDisplayFont(const StdFont& font) = 0;
};

}  // namespace tb
