// The main window's music stand in songbook mode: the songbook shown when a song starts,
// followed on each display tick, brought back to the top after a jump.
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "app/mainw/mainw.h"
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

constexpr int32_t kExtraLines = 4;
// Takes the place of kExtraLines while the edit view or the media explorer is shown.
constexpr int32_t kExtraLinesBesidePanels = 12;

// The steps of the songbook's set-up, for the debug box.
void Trace(const char* step) {
  if (Ui().DebugMode) midi::Raise(&midi::MidiEvents::DebugTraced, std::string(step) + "\r\n");
}

}  // namespace

// Prepares font, colour and geometry first, then fills the stand and shows it. When
// GenerateChordPro returns nothing, the document is left as it stands and the stand is still
// shown.
void Mainw::SetSongbookMode() {
  Trace("SetModeSongBook start-");
  StartSongbookStand();
  // Chords stay above their syllables only if every character has the same width; the TypeWriter
  // hint asks for another fixed-pitch font where Courier New is missing.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  LeggioRTF->document()->setDefaultFont(font);
  const int32_t bgr = Settings().rtfb;
  QPalette p = LeggioRTF->palette();
  // The stored colour keeps red in its low byte: 0x102030 gives red 48, green 32, blue 16.
  p.setColor(QPalette::Base, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  LeggioRTF->setPalette(p);
  // Fills the height between the status and bottom frames: 800 high with frames of 40 and 100
  // gives y 40 and height 660.
  LeggioRTF->setGeometry(LeggioRTF->x(), StatusBar.FrameStatus->height(), LeggioRTF->width(),
                         height() - FrameBottom->height() - StatusBar.FrameStatus->height());
  const int32_t extra = Ui().EditViewShown || Ui().MediaExplorerShown ? kExtraLinesBesidePanels : kExtraLines;
  Trace("Generate_CHRDPRO start-");
  if (const std::optional<std::string> rtf =
          GenerateChordPro({SongTitles.LabelTitle->text().toStdString(), SongTitles.LabelInterpreter->text().toStdString()}, false, extra)) {
    LeggioRTF->setHtml(QString::fromStdString(RtfToHtml(*rtf)));
    // Works on the document setHtml has just filled, so it must come after it.
    SplitSongbookLines(*LeggioRTF->document());
  }
  Trace("Generate_CHRDPRO OK-");
  // Three lines (two without spacers) for each songbook line: nothing may wrap.
  LeggioRTF->setLineWrapMode(QTextEdit::NoWrap);
  LeggioRTF->verticalScrollBar()->setValue(0);
  Trace("SetVerticalScrollPos OK-");
  LeggioRTF->show();
  if (Settings().TabletPosMode != 2) CommandTablet->show();
  ArrangeKaraokeArea(true);
  Trace("SetModeSongBook OK-");
}

void Mainw::FollowSongbookStand() {
  const SongKind kind = Song().SongKind;
  if (!Ui().SongbookMode || TransportFlags().Paused || (kind != kMidiSong && kind != kAudioSong)) return;
  // The viewport's top left corner gives the first visible character, whose line tells the
  // follower where the stand is scrolled now.
  const int top = LeggioRTF->cursorForPosition(QPoint(0, 0)).position();
  if (FollowLyricsInMusicStand(*LeggioRTF->document(), DocumentLineAt(*LeggioRTF->document(), top))) {
    ScrollLeggioDown(false);
  }
}

void Mainw::ConnectSongbookStand() {
  connect(&midi::Events(), &midi::MidiEvents::SetSongbookModeRequested, this, [this] { SetSongbookMode(); });
  connect(&midi::Events(), &midi::MidiEvents::MusicStandColorsResetRequested, this, [this] {
    LeggioRTF->verticalScrollBar()->setValue(0);
    ResetMusicStandColors(*LeggioRTF->document());
  });
}

}  // namespace tb
