#pragma once
#include <cstdint>
#include <string>

namespace tb {

class AudienceMonitor;
class BackgroundSongsButtons;
class KeyboardSink;
class Mainw;
class MelodyBarPanel;
class QuickIconBar;
class ShellCommands;
class SongListPanel;

// What the quick-icon bar's buttons run, on the window and through the menu host's items;
// a command whose window is still to come is not offered.
class QuickIconCommands {
 public:
  // icons: the bar whose buttons show what is offered; audience: the subtitles; keys: the page
  // keys the icons press; shell: the file manager a folder opens in.
  QuickIconCommands(Mainw& main, AudienceMonitor& audience, QuickIconBar& icons, MelodyBarPanel& melody,
                    KeyboardSink& keys, ShellCommands& shell, SongListPanel& list,
                    BackgroundSongsButtons& backgroundSongs)
      : main_(main), audience_(audience), icons_(icons), melody_(melody), keys_(keys), shell_(shell), list_(list),
        backgroundSongs_(backgroundSongs) {}
  void RefreshQuickIcons();
  void ExecuteQuickIconCommand(uint8_t command, const std::string& argument);
  bool QuickCommandAvailable(uint8_t command);

 private:
  Mainw& main_;
  AudienceMonitor& audience_;
  QuickIconBar& icons_;
  MelodyBarPanel& melody_;
  KeyboardSink& keys_;
  ShellCommands& shell_;
  SongListPanel& list_;
  BackgroundSongsButtons& backgroundSongs_;
};

}  // namespace tb
