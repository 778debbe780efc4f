#pragma once
#include <QObject>

#include "core/numbered_kinds.h"

class QFrame;
class QWidget;

namespace tb {

class KawButton;
struct EditHooks;
struct LyricTimeline;

// The files of the song editor's lyrics and chords: the edited time line saved into the song
// or restored from it, the Lyrics3 tag of an MP3, a new synchronisation and the side files
// an older sync left beside the song.
class EditLyricFiles : public QObject {
 public:
  // The saves in the time line frame, the sync and side-file buttons in the locator frame.
  EditLyricFiles(QWidget& panel, QWidget* locatorFrame, QWidget* timelineFrame, LyricTimeline& model,
                 const EditHooks& hooks);

  // The side files found and the restore as the song just loaded allows.
  void ShowForSong(SongKind kind);
  // The Lyrics3 export for the lyric time line of an MP3 song with lyrics.
  void ShowForTimeline(bool chords);

  KawButton* ButtonLyr3 = nullptr;

 private:
  void ShowSideFileButtons();
  void CommandSAVEfile_Click();
  void CmdRestore_Click();
  void CmdSyncro_Click(bool chords);

  QWidget& panel_;
  LyricTimeline& model_;
  const EditHooks& hooks_;
  QFrame* FrameKarSaves = nullptr;
  KawButton *CommandSAVEfile = nullptr, *CmdRestore = nullptr;
  KawButton *CmdSyncroT = nullptr, *CmdSyncroA = nullptr, *CmdDelTcl = nullptr, *CmdDelTtl = nullptr,
            *CmdDelTtx = nullptr;
};

}  // namespace tb
