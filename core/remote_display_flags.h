#pragma once
#include <string>

namespace tb {

// What the song loaders, the players and the song events announce to the remote clients; the
// remote control's tick sends what they name and clears them. UI thread.
struct RemoteDisplayFlags {
  bool pictureNew = false;
  bool pdfPageNew = false;
  bool standTextNew = false;
  bool clearPicture = false;
  bool clearPdfPage = false;
  bool clearStandText = false;
  std::string picturePath;  // the picture or rendered page the new flags name

  void NewPicture(const std::string& path) {
    picturePath = path;
    pictureNew = true;
  }
  void NewPdfPage(const std::string& path) {
    picturePath = path;
    pdfPageNew = true;
  }

  // Content removed: nothing new pending, the clients told to clear it.
  void ClearPictureAndPage() {
    pictureNew = pdfPageNew = false;
    clearPicture = clearPdfPage = true;
  }
  void ClearAll() {
    ClearPictureAndPage();
    standTextNew = false;
    clearStandText = true;
  }
};
RemoteDisplayFlags& RemoteDisplay();

}  // namespace tb
