#pragma once
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string_view>

class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;

namespace tb {

class Mainw;
class NoticeTimer;
class SongListPanel;
class SongRoadSteps;

// Files dragged onto the window: the booking frame FrameOleBook shows while a drag is over
// it; one file dropped on it is booked, one elsewhere loads, several join the booking list.
class FileDropTarget {
 public:
  // road: books the file dropped on the frame; notify tells how many joined the booking list,
  // which the song list then shows.
  FileDropTarget(Mainw& main, SongRoadSteps& road, NoticeTimer& notify, SongListPanel& list)
      : main_(main), road_(road), notify_(notify), list_(list) {}
  // The booking frame, hidden until a drag comes over the window.
  void CreateBookingFrame();
  // state: 0 enter, 1 leave, 2 over; x, y in window pixels.
  void Form_OLEDragOver(int x, int y, int state);
  // files: nothing when the drag carries no file list.
  void Form_OLEDragDrop(const std::optional<QStringList>& files);
  // The files of a playable type (types) appended to the booking list; the notice tells how
  // many were added, and the grid shows the list when any were.
  void InsertFilesInF10(const QStringList& files, std::initializer_list<std::string_view> types);
  // The window's drag events.
  void DragEnter(QDragMoveEvent& e);
  void DragMove(QDragMoveEvent& e);
  void DragLeave();
  void Drop(QDropEvent& e);

  // The booking frame over the bottom panel's top (bottom).
  void PlaceBookingFrame(int bottom);
  bool DropOnBookingFrame = false;
  // The frame hidden once a drag has left it, at the key timer's next tick.
  void HidePendingBookingFrame();
  QFrame* FrameOleBook = nullptr;
  QLabel* LabelOleBook = nullptr;

 private:
  void DragAt(QDragMoveEvent& e, int state);
  bool BookingFrameHidePending = false;
  Mainw& main_;
  SongRoadSteps& road_;
  NoticeTimer& notify_;
  SongListPanel& list_;
};

}  // namespace tb
