/*
 * Adds up the playing lengths of listed files and shows the running total in the waiting window
 * after each step. Both entry points open that window, walk their list and pass the paths to one
 * helper, which does the adding, the redraw and the cancel check. The window doubles as the run
 * flag, so it must be open before the first file is added.
 */
#include "app/mainw/menu_list_time.h"

#include <QCoreApplication>

#include <cmath>

#include "audio/audio_file_length.h"
#include "core/waiting_view.h"
#include "karaoke/karaoke_services.h"
#include "songs/booking_list.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr const char* kTitle = "Analize total list time";

// One file added to the total; false once the user closed the window.
bool AddToTotal(int64_t& totalMs, const std::string& path, int32_t passed, int32_t count) {
  // Must precede ShowWaiting below, which would bring a closed window back.
  if (!IsWaitingShown()) return false;
  // The sum stays in milliseconds and only the display is rounded, so errors do not pile up: three
  // files of 1400 ms show 4 seconds, not 3.
  totalMs += GetAudioFileLength(path);
  // Whole seconds, a half to the even neighbour.
  const auto seconds = static_cast<int32_t>(std::nearbyint(double(totalMs) / 1000.0));
  std::string title = kTitle;
  title.append(" ").append(std::to_string(passed)).append("/").append(std::to_string(count));
  ShowWaiting(title, FormatTimeString(seconds, false, true), 0, true);
  // Lets the window repaint and take the click that closes it; the next call then sees it gone.
  QCoreApplication::processEvents();
  return true;
}

}  // namespace

void ComputeListTotalTime() {
  const BookingList& booking = Booking();
  const int32_t count = booking.F10Count;
  if (count < 1) return;
  ShowWaiting(kTitle, "", 0, true);
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!AddToTotal(total, booking.F10List[size_t(i)].FilePath, i + 1, count)) return;
  }
}

void ComputeGridTotalTime() {
  const SongGridModel& grid = FilesGrid();
  if (grid.Cols() < 1 || grid.Rows() < 1) return;
  const int32_t listed = CountListedFiles();
  ShowWaiting(kTitle, "", 0, true);
  int64_t total = 0;
  int32_t passed = 0;
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      const std::string& path = SongLists().GridEntries.At(r, c).FilePath;
      if (!AddToTotal(total, path, passed, listed)) return;
      // Empty cells go through the helper too, but do not advance the progress count.
      if (!path.empty()) ++passed;
    }
  }
}

}  // namespace tb
