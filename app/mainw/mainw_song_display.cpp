// The main window's side of the song display: the labels the song loaders colour, the music
// stand's box and the high-contrast time line.
#include <QFrame>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "karaoke/view/ctr_notepad.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/monitor_drawing.h"
#include "midi/midi_events.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songdb/songdb_events.h"
#include "songs/document_songs.h"
#include "songs/music_stand.h"
#include "songs/playback_state.h"
#include "songs/played_songs_history.h"
#include "songs/songs_events.h"

namespace tb {

// Call this once per window: Qt would add every connection a second time, and a doubled toggle,
// such as the status bar's, would undo itself. The lambdas capture references to the panels and
// not this, so they do not depend on the WindowWiring object. The receiver named in each connect,
// main_ or one of its panels, ends the connection when it is destroyed.
void WindowWiring::ConnectSongDisplay() {
  songs::SongsEvents& ev = songs::Events();
  midi::MidiEvents& mev = midi::Events();
  QObject::connect(&ev, &songs::SongsEvents::TitleColourSet, &main_,
                   [&titles = main_.SongTitles](int32_t bgr) { titles.SetTitleColour(bgr); });
  QObject::connect(&ev, &songs::SongsEvents::NextTitleColourSet, &main_,
                   [&titles = main_.SongTitles](int32_t bgr) { titles.SetNextTitleColour(bgr); });
  QObject::connect(&ev, &songs::SongsEvents::TypeLabelSet, &main_,
                   [&titles = main_.SongTitles](int index, const std::string& text, int32_t ground, int32_t fore) {
                     titles.SetTypeLabel(index, QString::fromStdString(text), ground, fore);
                   });
  QObject::connect(&ev, &songs::SongsEvents::NotepadShown, &main_,
                   [&lower = main_.LowerArea](const std::string& text, int32_t fontSize) {
                     lower.ShowNotepad(QString::fromStdString(text), fontSize);
                   });
  // The event carries no wanted state: each one flips the bar from whatever it shows at that
  // moment.
  QObject::connect(&ev, &songs::SongsEvents::StatusBarToggleRequested, &main_.StatusBar, &StatusBarPanel::ToggleShown);
  QObject::connect(&mev, &midi::MidiEvents::HideCdgPictureRequested, &main_.Performance, &PerformanceViewPanel::HideCdgPicture);
  QObject::connect(&mev, &midi::MidiEvents::HideFrameListRequested, &main_, [&list = main_.SongList] {
    list.HideListFrame();
    // The flag is kept apart from the frame itself, so it has to be cleared here for readers of
    // Ui() to see the list as gone.
    Ui().FrameListVisible = false;
  });
  QObject::connect(&ev, &songs::SongsEvents::ZoomPictureShown, &main_.Performance, &PerformanceViewPanel::ShowZoomSwitch);
  QObject::connect(&ev, &songs::SongsEvents::EventsLabelShown, &main_.SongTitles, &SongTitlePanel::ShowEventsLabel);
  // KaraokeMonitor sends the text to the audience side and returns; every other stand value lands
  // in the main window's box. The mixer's state is read when the event arrives, not at wiring, so
  // the same text gets 251 with the mixer open and 0 without it.
  QObject::connect(&ev, &songs::SongsEvents::StandTextShown, &main_,
                   [&stand = main_.Stand, &layout = main_.Layout, &audience = main_.Audience](
                       songs::Stand which, const songs::StandText& look) {
                     if (which == songs::Stand::KaraokeMonitor) return audience.ShowMonitorStand(look);
                     // The box fills the lyric area beside the mixer.
                     stand.ShowText(look, layout.AreaBetweenBars(Ui().FrameMixerVisible ? 251 : 0));
                   });
  // Every stop and every new song take the stands away, and their auto-scroll with them.
  QObject::connect(&mev, &midi::MidiEvents::HideMusicStandRequested, &main_,
                   [&stand = main_.Stand, &scroll = main_.StandScroll, &audience = main_.Audience] {
                     // Both stands are hidden without asking which one was in use, as the event
                     // does not tell.
                     stand.Hide();
                     audience.HideMonitorStand();
                     scroll.Stop();
                   });
  // Errors carry no stand value, so they show in the main window's box even when the text was
  // meant for the monitor.
  QObject::connect(&ev, &songs::SongsEvents::StandErrorShown, &main_,
                   [&stand = main_.Stand](const std::string& text) { stand.ShowError(QString::fromStdString(text)); });
  // The event only brings the button up; nothing connected here hides it again.
  QObject::connect(&ev, &songs::SongsEvents::TabletButtonShown, &main_,
                   [&tabletButton = main_.TabletButton] { tabletButton.ShowButton(true); });
  // A PDF linked to a song, from its stored settings; the background the engines ask for.
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::PdfSongRequested, &main_,
                   [](const std::string& path, int page, int step, bool linked, const std::string& half) {
                     // The loader gets a local page number, so a change it might make to it ends
                     // here and never reaches the sender.
                     int32_t wanted = page;
                     LoadPdfSong(path, wanted, step, linked, half);
                   });
  // This handler and the next call free functions and capture nothing; main_ only bounds the life
  // of the connection.
  QObject::connect(&mev, &midi::MidiEvents::SetMainBackgroundRequested, &main_, [](bool force) { SetMainBackground(force); });
  QObject::connect(&mev, &midi::MidiEvents::ShowQuantizeModeRequested, &main_, [] { ShowQuantizeMode(); });
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ShowSingStartBarRequested, &main_.TimeLine,
                   &TimeLinePanel::ShowSingStartBar);
  QObject::connect(&mev, &midi::MidiEvents::LogPlayedSongRequested, &main_,
                   [](const std::string& title, const std::string& author, const std::string& performer) {
                     LogPlayedSong(title, author, performer);
                   });
}

// The base class paints first, and the painter is opened after it because a widget can have only
// one active painter at a time. Child widgets are drawn later, on top of what the lyric area
// paints here. The event's rectangle is passed on so that the panel knows which part needs
// repainting.
void Mainw::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter painter(this);
  LyricArea.Paint(painter, e->rect());
}

// Works in one direction: with HI_Contr off it returns at once and does not shrink what an earlier
// call enlarged.
void Mainw::ApplyLargeTimeLine() {
  if (!Settings().HI_Contr) return;
  StatusBar.ShowLarge();
  SongTitles.ShowLarge();
}

}  // namespace tb
