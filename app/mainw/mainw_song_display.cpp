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
namespace {

void SetColour(QWidget* w, QPalette::ColorRole role, int32_t bgr) {
  QPalette p = w->palette();
  p.setColor(role, forms::Bgr(static_cast<uint32_t>(bgr)));
  w->setPalette(p);
}

void SetPoints(QWidget* w, double points) {
  QFont f = w->font();
  f.setPointSizeF(points);
  w->setFont(f);
}

}  // namespace

void WindowWiring::ConnectSongDisplay() {
  songs::SongsEvents& ev = songs::Events();
  midi::MidiEvents& mev = midi::Events();
  QObject::connect(&ev, &songs::SongsEvents::TitleColourSet, &main_,
                   [this](int32_t bgr) { SetColour(main_.SongTitles.LabelTitle, QPalette::WindowText, bgr); });
  QObject::connect(&ev, &songs::SongsEvents::NextTitleColourSet, &main_,
                   [this](int32_t bgr) { SetColour(main_.SongTitles.labelTitleNext, QPalette::WindowText, bgr); });
  QObject::connect(&ev, &songs::SongsEvents::TypeLabelSet, &main_,
                   [this](int index, const std::string& text, int32_t ground, int32_t fore) {
                     QLabel* label = main_.SongTitles.LabelType[static_cast<size_t>(index & 1)];
                     label->setText(QString::fromStdString(text));
                     if (ground >= 0) {
                       SetColour(label, QPalette::Window, ground);
                       label->setAutoFillBackground(true);
                     }
                     SetColour(label, QPalette::WindowText, fore);
                   });
  QObject::connect(&ev, &songs::SongsEvents::NotepadShown, &main_, [this](const std::string& text, int32_t fontSize) {
    CtrNotepad& pad = main_.LowerArea.Notepad();
    pad.SetText(QString::fromStdString(text));
    pad.SetFontSize(static_cast<float>(fontSize));
    pad.show();
  });
  QObject::connect(&ev, &songs::SongsEvents::StatusBarToggleRequested, &main_,
                   [this] { main_.StatusBar.FrameStatus->setVisible(main_.StatusBar.FrameStatus->isHidden()); });
  QObject::connect(&mev, &midi::MidiEvents::HideCdgPictureRequested, &main_, [this] { main_.Performance.ImageCDG->hide(); });
  QObject::connect(&mev, &midi::MidiEvents::HideFrameListRequested, &main_, [this] {
    main_.SongList.FrameList->hide();
    Ui().FrameListVisible = false;
  });
  QObject::connect(&ev, &songs::SongsEvents::ZoomPictureShown, &main_,
                   [this](bool visible) { main_.Performance.Imagezoom->setVisible(visible); });
  QObject::connect(&ev, &songs::SongsEvents::EventsLabelShown, &main_,
                   [this](bool visible) { main_.SongTitles.LabelEvents->setVisible(visible); });
  QObject::connect(&ev, &songs::SongsEvents::StandTextShown, &main_, [this](songs::Stand stand, const songs::StandText& look) {
    if (stand == songs::Stand::MainWindow) ShowStandText(look);
  });
  // Every stop and every new song take the stand away, and its auto-scroll with it.
  QObject::connect(&mev, &midi::MidiEvents::HideMusicStandRequested, &main_, [this] {
    main_.Stand.LeggioRTF->hide();
    main_.StandScroll.TimerAutoLeggio.stop();
  });
  QObject::connect(&ev, &songs::SongsEvents::StandErrorShown, &main_,
                   [this](const std::string& text) { main_.Stand.LeggioRTF->setPlainText(QString::fromStdString(text)); });
  QObject::connect(&ev, &songs::SongsEvents::TabletButtonShown, &main_, [this] { main_.TabletButton.CommandTablet->show(); });
  // A PDF linked to a song, from its stored settings; the background the engines ask for.
  QObject::connect(&songdb::Events(), &songdb::SongDbEvents::PdfSongRequested, &main_,
                   [](const std::string& path, int page, int step, bool linked, const std::string& half) {
                     int32_t wanted = page;
                     LoadPdfSong(path, wanted, step, linked, half);
                   });
  QObject::connect(&mev, &midi::MidiEvents::SetMainBackgroundRequested, &main_, [](bool force) { SetMainBackground(force); });
  QObject::connect(&mev, &midi::MidiEvents::ShowQuantizeModeRequested, &main_, [] { ShowQuantizeMode(); });
  QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ShowSingStartBarRequested, &main_.TimeLine,
                   &TimeLinePanel::ShowSingStartBar);
  QObject::connect(&mev, &midi::MidiEvents::LogPlayedSongRequested, &main_,
                   [](const std::string& title, const std::string& author, const std::string& performer) {
                     LogPlayedSong(title, author, performer);
                   });
}

void Mainw::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter painter(this);
  LyricArea.Paint(painter, e->rect());
}

void WindowWiring::ShowStandText(const songs::StandText& look) {
  const int left = Ui().FrameMixerVisible ? 251 : 0;
  const int top = main_.StatusBar.FrameStatus->height();
  const int boxHeight = main_.height() - main_.FrameBottom->height() - main_.StatusBar.FrameStatus->height();
  main_.Stand.LeggioRTF->setGeometry(left, top, main_.width() - left, boxHeight);
  main_.Stand.LeggioRTF->setLineWrapMode(QTextEdit::WidgetWidth);
  QFont font(QString::fromStdString(look.fontName));
  font.setPointSizeF(look.fontSize);
  font.setBold(look.bold);
  font.setItalic(look.italic);
  main_.Stand.LeggioRTF->document()->setDefaultFont(font);
  QString text;
  if (look.autoScrollSpeed != 0) {
    text = QStringLiteral("\n").repeated(AutoScrollBlankLines(boxHeight, look.autoScrollSpeed, look.fontSize));
  }
  if (look.rich) {
    main_.Stand.LeggioRTF->setHtml(text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")) +
                             QString::fromStdString(look.text));
  } else {
    main_.Stand.LeggioRTF->setPlainText(text + QString::fromStdString(look.text));
  }
  if (look.background >= 0) {
    SetColour(main_.Stand.LeggioRTF, QPalette::Base, look.background);
    main_.Stand.LeggioRTF->viewport()->setAutoFillBackground(true);
  }
  QTextCursor all(main_.Stand.LeggioRTF->document());
  all.select(QTextCursor::Document);
  if (look.foreground >= 0) {
    QTextCharFormat colour;
    colour.setForeground(forms::Bgr(static_cast<uint32_t>(look.foreground)));
    all.mergeCharFormat(colour);
  }
  if (look.centred) {
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centre);
  }
  main_.Stand.LeggioRTF->moveCursor(QTextCursor::Start);
  main_.Stand.LeggioRTF->show();
}

void Mainw::ApplyLargeTimeLine() {
  if (!Settings().HI_Contr) return;
  constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
  SetColour(StatusBar.LbList, QPalette::Window, kBlack);
  StatusBar.LbList->setAutoFillBackground(true);
  SetColour(StatusBar.LbList, QPalette::WindowText, kWhite);
  SetPoints(StatusBar.LbList, 14);
  SetPoints(StatusBar.LabelCurrent, 14);
  for (QLabel* l : {SongTitles.LabelTitle, SongTitles.labelTitleNext}) SetPoints(l, 12);
  for (QLabel* l : {SongTitles.labelTitleNext, SongTitles.LabelInterpreter2, SongTitles.LabelAuthor2}) SetColour(l, QPalette::WindowText, kWhite);
}

}  // namespace tb
