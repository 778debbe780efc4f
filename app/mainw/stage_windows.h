#pragma once
#include <QObject>

#include <cstdint>
#include <functional>

class QLabel;
class QWidget;

namespace tb {

class SongListManager;
class VideoControl;

// The stage's side windows that the main window opens over itself: the played-songs list, the
// quick edit, the set-list editor, the quick icons editor and the developer console.
class StageWindows : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void(uint8_t list)> openSongList;  // the list dispatcher, for the quick edit
    std::function<void()> completeListNames;         // the menus' list names after an edit
    std::function<void()> quickIconsChanged;         // the bar redrawn and the window laid out
    std::function<VideoControl*()> videoControl;     // the window's video component, or nullptr
  };
  // window: the windows open over it; grid, listFrame and bottomFrame: the quick edit stands
  // beside the song list by its layout; listName: the label that takes an edited list's name.
  void Create(QWidget* window, QWidget* grid, QWidget* listFrame, QWidget* bottomFrame, QLabel* listName,
              Hooks hooks);
  void ShowPlayedSongs();
  // The quick edit of QuickEditSongId's song (or the booking entry); an open one comes forward.
  void ShowQuickEdit();
  bool QuickEditVisible() const;
  // Modal from the menus, the keys and the list-name label; modeless from the database window.
  SongListManager* ShowSongListEditor(bool modal = true);
  void LabelSongListName_Click();
  void ShowQuickIconsEditor();
  // Ctrl+Shift+D: the developer console, when the installation has given it an access code.
  void ShowDeveloperConsole();

 private:
  QWidget* window_ = nullptr;
  QWidget* grid_ = nullptr;
  QWidget* listFrame_ = nullptr;
  QWidget* bottomFrame_ = nullptr;
  QLabel* listName_ = nullptr;
  Hooks hooks_;
};

}  // namespace tb
