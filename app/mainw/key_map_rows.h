#pragma once
#include <cstdint>

namespace tb {

class AudienceMonitor;
class CrossfadePanel;
class LocatorPanel;
class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class MelodyBarPanel;
class MixerPanel;
class MusicStandBox;
class NoticeTimer;
class SongListPanel;
class SongRoadSteps;
class SongTitlePanel;
class StageWindows;
class TempoKeyPanel;
class TransportPanel;
struct FileEntry;

// The key map of the performance screen: the rows a key runs once the window's key door
// (KeyboardSink::HandleKeyCommand) has let it through. Keys are virtual-key codes with the mask
// 1 Shift, 2 Ctrl, 4 Alt. Most rows ask the song list first and hand the keys back to the
// lyric area's sink; the window's own items run through its menu host.
class KeyMapRows {
 public:
  // mixing: the crossfade, whose manual mix the mix keys follow; the others are the panels
  // the rows act on, each asked what it offers.
  KeyMapRows(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric, CrossfadePanel& mixing, TransportPanel& transport,
             LowerAreaPanels& lower, NoticeTimer& notify, StageWindows& sideWindows, TempoKeyPanel& tempoKey,
             SongRoadSteps& road, SongTitlePanel& titles, LocatorPanel& locators, MixerPanel& mixer,
             MusicStandBox& stand, AudienceMonitor& audience, MelodyBarPanel& melody)
      : main_(main), list_(list), lyric_(lyric), mixing_(mixing), transport_(transport), lower_(lower), notify_(notify),
        sideWindows_(sideWindows), tempoKey_(tempoKey), road_(road), titles_(titles), locators_(locators),
        mixer_(mixer), stand_(stand), audience_(audience), melody_(melody) {}
  // A keypad digit is rewritten to the main-keyboard digit. escStopTaken: this Esc already
  // ran the stop step, which runs once for a key.
  void RunKeyMap(int16_t& KeyCode, int Shift, bool escStopTaken);
  void EscStopStep(bool firstStage);
  void ShowKeyText(const char* slot, const char* english);
  // Sets or clears a song's favourite mark and tells it; false when the song was left alone.
  bool ToggleFavourite(bool add, const FileEntry& entry);

 private:
  // True when the key had a row. listShown: the song list showed as the key came, which most
  // rows ask first.
  bool TransportKeyRow(int key, int shift, bool escStopTaken, bool listShown);
  bool PanelKeyRow(int key, int shift, bool listShown);
  void DigitKeyRow(int digit, int shift, bool listShown);
  void EscKeyRow(bool escStopTaken, bool listShown);
  void SpaceKeyRow(bool listShown);
  void EndKeyRow(bool listShown);
  void PageKeyRow(int key, int shift, bool listShown);
  void PlusMinusKeyRow(bool plus, int shift, bool listShown);
  void MixerKeysRow();
  // Ctrl+Q and Ctrl+S: the loaded song's settings into its database row.
  void SaveSongSettingsKey();
  // Ctrl+F and Ctrl+R: the loaded song's favourite mark.
  void ToggleLoadedSongFavourite(bool add);
  Mainw& main_;
  SongListPanel& list_;
  LyricAreaPanel& lyric_;
  CrossfadePanel& mixing_;
  TransportPanel& transport_;
  LowerAreaPanels& lower_;
  NoticeTimer& notify_;
  StageWindows& sideWindows_;
  TempoKeyPanel& tempoKey_;
  SongRoadSteps& road_;
  SongTitlePanel& titles_;
  LocatorPanel& locators_;
  MixerPanel& mixer_;
  MusicStandBox& stand_;
  AudienceMonitor& audience_;
  MelodyBarPanel& melody_;
};

}  // namespace tb
