#pragma once
#include <cstdint>

namespace tb {

class CrossfadePanel;
class LyricAreaPanel;
class Mainw;
class SongListPanel;
struct FileEntry;

// The key map of the performance screen: the rows a key runs once the window's key door
// (KeyboardSink::HandleKeyCommand) has let it through. Keys are virtual-key codes with the mask
// 1 Shift, 2 Ctrl, 4 Alt. It is the window's own behaviour, acting on the window it holds; most
// rows ask the song list first and hand the keys back to the lyric area's sink.
class KeyMapRows {
 public:
  // mixing: the crossfade, whose manual mix the mix keys follow.
  KeyMapRows(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric, CrossfadePanel& mixing)
      : main_(main), list_(list), lyric_(lyric), mixing_(mixing) {}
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
};

}  // namespace tb
