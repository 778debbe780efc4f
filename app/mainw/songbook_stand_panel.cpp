// The main window's music stand in songbook mode: the songbook shown when a song starts,
// followed on each display tick, brought back to the top after a jump.
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>

#include "app/mainw/song_title_panel.h"
#include "app/mainw/songbook_stand_panel.h"
#include "app/mainw/status_bar_panel.h"
#include "app/mainw/tablet_opener.h"
#include "core/ui_state.h"
#include "karaoke/area_layout.h"
#include "karaoke/songbook.h"
#include "karaoke/songbook_stand.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songs/music_stand.h"
#include "songs/rtf_reader.h"

namespace tb {
namespace {

// Fills the music stand with a songbook generated from the loaded song's title and artist, then
// scrolls it along with the lyrics. Create stores pointers it does not own and has to run before
// the other methods. From then on a mode request event runs SetSongbookMode, and a colour reset
// event also returns the stand to its top. FollowSongbookStand is driven by its caller and does
// nothing outside songbook mode.
constexpr int32_t kExtraLines = 4;
constexpr int32_t kExtraLinesBesidePanels = 12;

// The steps of the songbook's set-up, for the debug box.
void Trace(const char* step) {
  if (Ui().DebugMode) midi::Raise(&midi::MidiEvents::DebugTraced, std::string(step) + "\r\n");
}

}  // namespace

void SongbookStandPanel::Create(QWidget* window, QTextEdit* stand, const StatusBarPanel& status, QWidget* bottomFrame,
                                const SongTitlePanel* titles, TabletOpener& tabletButton) {
  window_ = window;
  stand_ = stand;
  status_ = &status;
  bottomFrame_ = bottomFrame;
  titles_ = titles;
  tabletButton_ = &tabletButton;
  connect(&midi::Events(), &midi::MidiEvents::SetSongbookModeRequested, this, [this] { SetSongbookMode(); });
  connect(&midi::Events(), &midi::MidiEvents::MusicStandColorsResetRequested, this, [this] {
    stand_->verticalScrollBar()->setValue(0);
    ResetMusicStandColors(*stand_->document());
  });
}

void SongbookStandPanel::SetSongbookMode() {
  Trace("SetModeSongBook start-");
  StartSongbookStand();
  QFont font(QStringLiteral("Courier New"));
  // Where Courier New is not installed, the hint asks Qt for another typewriter font, so text
  // aligned by columns stays aligned.
  font.setStyleHint(QFont::TypeWriter);
  stand_->document()->setDefaultFont(font);
  const int32_t bgr = Settings().rtfb;
  QPalette p = stand_->palette();
  // The setting holds red in its low byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
  p.setColor(QPalette::Base, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  stand_->setPalette(p);
  // The stand fills the height between the two bars: a window of 768 with a bottom frame of 150
  // and a status bar of 53 leaves 565.
  stand_->setGeometry(stand_->x(), status_->Height(), stand_->width(),
                      window_->height() - bottomFrame_->height() - status_->Height());
  const int32_t extra = Ui().EditViewShown || Ui().MediaExplorerShown ? kExtraLinesBesidePanels : kExtraLines;
  Trace("Generate_CHRDPRO start-");
  // The search uses the texts as the labels show them. Without a result the stand keeps its former
  // content, and the rest of the set-up still runs.
  if (const std::optional<std::string> rtf =
          GenerateChordPro({titles_->LabelTitle->text().toStdString(), titles_->LabelInterpreter->text().toStdString()}, false, extra)) {
    stand_->setHtml(QString::fromStdString(RtfToHtml(*rtf)));
    SplitSongbookLines(*stand_->document());
  }
  Trace("Generate_CHRDPRO OK-");
  // Three lines (two without spacers) for each songbook line: nothing may wrap.
  stand_->setLineWrapMode(QTextEdit::NoWrap);
  stand_->verticalScrollBar()->setValue(0);
  Trace("SetVerticalScrollPos OK-");
  stand_->show();
  if (Settings().TabletPosMode != 2) tabletButton_->ShowButton(true);
  ArrangeKaraokeArea(true);
  Trace("SetModeSongBook OK-");
}

void SongbookStandPanel::FollowSongbookStand() {
  const SongKind kind = Song().SongKind;
  // Leaves early while paused and for any kind of song other than MIDI and audio.
  if (!Ui().SongbookMode || TransportFlags().Paused || (kind != kMidiSong && kind != kAudioSong)) return;
  // The text position at the viewport's top left corner tells which line is now the first in view;
  // the stand scrolls only when the lyrics call for it.
  const int top = stand_->cursorForPosition(QPoint(0, 0)).position();
  if (FollowLyricsInMusicStand(*stand_->document(), DocumentLineAt(*stand_->document(), top))) {
    ScrollLeggioDown(false);
  }
}

}  // namespace tb
