// The CD+G picture: the player follows the song players' requests, and its frame is rendered on
// the display tick.
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "app/mainw/performance_view_panel.h"
#include "core/error_log.h"
#include "core/ui_state.h"
#include "karaoke/cdg_frame_pipe.h"
#include "karaoke/cdg_player.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"

namespace tb {

namespace {
constexpr int kNoKaraokeMode = 4;
uint64_t shownFrame = 0;  // the player's frame the picture holds
}  // namespace

void PerformanceViewPanel::ConnectCdgPicture() {
  // The player and its frame buffers are made by the first CD+G song, not at the start.
  midi::MidiEvents& ev = midi::Events();
  connect(&ev, &midi::MidiEvents::ShowImageCdgRequested, ImageCDG, &QWidget::show);
  connect(&ev, &midi::MidiEvents::CdgFileOpenRequested, this, [](const std::string& path) {
    karaoke::CdgPlayer& cdg = karaoke::CdgFile();
    // The song plays on without its picture: a slot must not let a failure reach Qt's loop.
    try {
      cdg.OpenCdgFile(path);
    } catch (const std::exception& e) {
      cdg.CloseCdgFile();
      LogError({.number = 1, .description = e.what(), .source = "cdg"}, "OpenCdgFile()");
    }
  });
  connect(&ev, &midi::MidiEvents::CdgFileCloseRequested, this, [] { karaoke::CdgFile().CloseCdgFile(); });
  connect(&songs::Events(), &songs::SongsEvents::CdgFileCloseRequested, this, [] { karaoke::CdgFile().CloseCdgFile(); });
  connect(&ev, &midi::MidiEvents::CdgRewindRequested, this, [] { karaoke::CdgFile().RewindCdg(); });
  connect(&ev, &midi::MidiEvents::CloseCdgFramePipeRequested, this, [] { karaoke::CloseCdgFramePipe(); });
}

void PerformanceViewPanel::ShowCdgPicture(int64_t positionMs) {
  if (!Ui().HasCdg || logoShown_() || TransportFlags().Paused) return;
  karaoke::CdgPlayer& cdg = karaoke::CdgFile();
  cdg.RenderCdgToTime(static_cast<int32_t>(positionMs - Settings().CDG_OffSet));
  if (Settings().ModalitaKaraoke == kNoKaraokeMode || cdg.FrameNumber() == shownFrame) return;
  shownFrame = cdg.FrameNumber();
  // The frame's bytes are blue, green, red, 0: a 32-bit RGB image as it lies in memory.
  const QImage frame(cdg.ShownFrame().data(), cdg.ShownWidth(), cdg.ShownHeight(), cdg.ShownWidth() * 4,
                     QImage::Format_RGB32);
  ImageCDG->setPixmap(QPixmap::fromImage(frame.copy()));
}

}  // namespace tb
