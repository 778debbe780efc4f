#pragma once

namespace tb {

class BackgroundSongsButtons;
class LowerAreaPanels;
class LyricAreaPanel;
class Mainw;
class SongListPanel;
class TabletPanel;

// The one way out of the program.
class ProgramExit {
 public:
  // The tablet panel hides at the question; once it is answered the lyric area shows its logo,
  // and what goes down keeps its own: the background songs' window its settings, the song
  // list its explorer's index, the lower area its notes.
  ProgramExit(Mainw& main, TabletPanel& tablet, LyricAreaPanel& lyric, BackgroundSongsButtons& backgroundSongs,
              SongListPanel& list, LowerAreaPanels& lower)
      : main_(main), tablet_(tablet), lyric_(lyric), backgroundSongs_(backgroundSongs), list_(list), lower_(lower) {}
  // Asks (stdMsgBox: the system's box, else the program's own), then shuts everything down
  // and ends the event loop.
  void ExitPrg_Click(bool stdMsgBox);

 private:
  Mainw& main_;
  TabletPanel& tablet_;
  LyricAreaPanel& lyric_;
  BackgroundSongsButtons& backgroundSongs_;
  SongListPanel& list_;
  LowerAreaPanels& lower_;
};

}  // namespace tb
