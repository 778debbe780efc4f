#pragma once
#include <QObject>

#include <cstdint>
#include <string>

namespace tb::songs {

// What the song-list panel tells the windows; everything is raised on the UI thread, so a
// window's handler has run when the call returns. Nobody listening is fine.
class SongsEvents : public QObject {
  Q_OBJECT
 public:
  SongsEvents();

 signals:
  // A notice for the notice line, kept for one full notice period.
  void NoticeShown(const std::string& text);
  // The list frame FrameList shown or hidden.
  void ListFrameVisibilitySet(bool visible);
  // A folder list could not be listed: its folder picker (Mainw.OpenBrws) for the slot.
  void FolderPickRequested(uint8_t slot);
  // The web-video list of slot 45 is asked for; its filler comes with the web-video lists.
  void WebVideoListRequested(bool forceDownload);
};

SongsEvents& Events();  // the one instance

}  // namespace tb::songs
