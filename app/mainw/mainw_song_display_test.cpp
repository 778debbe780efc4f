#include <gtest/gtest.h>

#include <QImageReader>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include <fstream>
#include <functional>

#include "app/audio_lyric_wiring.h"
#include "app/mainw/mainw_test_support.h"
#include "cmake/reference_image.h"
#include "controls/ex_progress_bar.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "editor/view/form_events.h"
#include "karaoke/classic_renderer.h"
#include "karaoke/display_frame.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/karaoke_surface.h"
#include "midi/lyric_chord_state.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "platform/forms/forms.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/karaoke_background.h"
#include "songdb/song_state.h"
#include "songs/document_songs.h"
#include "songs/music_stand.h"
#include "songs/pdf_test_support.h"
#include "songs/song_labels.h"
#include "songs/songs_events.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {

using SongDisplay = testing::MainWindowTest;

// The music stand shows a text song with the look of the options: font, colours, centring.
TEST_F(SongDisplay, TheMusicStandShowsATextSong) {
  Mainw& m = Open(1024, 600);
  Settings().scrllTxt = 0;
  Settings().txtf2 = "Liberation Sans";
  Settings().txts = 18;
  Settings().txtbd = true;
  Settings().txtb = 0x202020;  // BGR
  Settings().txtf = 0x00E0FF;
  Settings().txtc = true;
  const std::string song = Paths().TempFolderPath + "/Stand.txt";
  tb::testing::WriteBytes(song, "Amazing grace\r\nHow sweet the sound\r\n\r\nC      G      Am\r\n");
  ShowLeggioText(song);
  ASSERT_FALSE(m.Stand.LeggioRTF->isHidden());
  EXPECT_EQ(m.Stand.LeggioRTF->geometry(), QRect(0, 53, 1024, 600 - 75 - 53));
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(m.Stand.LeggioRTF->grab().toImage(), "app/mainw/testdata/music_stand_text.png", &why))
      << why;
  // The keys scroll it through the window's box.
  ASSERT_EQ(MusicStandBoxesSlot.Get().VisibleMainStand() != nullptr, true);
}

// "txtKmon" puts a text song on both stands, the monitor's alone or the window's alone; the
// monitor's fills its window below the banner, over the lyrics, and a stop takes it away.
TEST_F(SongDisplay, TheMonitorsMusicStandShowsWhereTheOptionsSay) {
  Settings().scrllTxt = 0;
  Settings().FixedKmon = false;
  Mainw& m = Open(1024, 600);
  m.Audience.ToggleKarMonitor();
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  const std::string song = Paths().TempFolderPath + "/Both.txt";
  tb::testing::WriteBytes(song, "Amazing grace\r\nHow sweet the sound\r\n");
  struct Case {
    uint8_t where;
    bool main, onMonitor;
  };
  for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
    emit midi::Events().HideMusicStandRequested();
    ASSERT_FALSE(monitor.LeggioRTF->isVisible());
    Settings().txtKmon = c.where;
    ShowLeggioText(song);
    EXPECT_EQ(m.Stand.LeggioRTF->isVisible(), c.main) << int(c.where);
    EXPECT_EQ(monitor.LeggioRTF->isVisible(), c.onMonitor) << int(c.where);
    EXPECT_EQ(MusicStandBoxesSlot.Get().VisibleMonitorStand() != nullptr, c.onMonitor) << int(c.where);
    if (!c.onMonitor) continue;
    EXPECT_EQ(monitor.LeggioRTF->toPlainText(), "Amazing grace\nHow sweet the sound\n") << int(c.where);
    EXPECT_EQ(monitor.LeggioRTF->geometry(),
              QRect(0, monitor.BannerHeight, monitor.width(), monitor.height() - monitor.BannerHeight));
  }
  emit midi::Events().HideMusicStandRequested();
  EXPECT_FALSE(monitor.LeggioRTF->isVisible());
  EXPECT_EQ(MusicStandBoxesSlot.Get().VisibleMonitorStand(), nullptr);
}

// Singing more than a second ahead runs the main window's count-down bar ("altkbr" picks the
// second one), and the start passing hides it again.
TEST_F(SongDisplay, TheCountDownBarRunsBeforeSinging) {
  Mainw& m = Open(1024, 600);
  Song().SongKind = kAudioSong;
  Lyrics().SingStartTimes.assign(8, 0);
  Lyrics().SingStartTimes[0] = 4000;
  Lyrics().SingStartTimes[1] = 9000;
  Lyrics().SingStartIndex = 0;
  KarFrame().SingStartShown = false;
  ASSERT_TRUE(Settings().altkbr);
  UpdateSingStartBar(1000, 1000, 1.0f);
  EXPECT_TRUE(m.TimeLine.ExProgressBar2->isVisible());
  EXPECT_FALSE(m.TimeLine.ExProgressBar1->isVisible());
  UpdateSingStartBar(4100, 1000, 1.0f);
  EXPECT_FALSE(m.TimeLine.ExProgressBar2->isVisible());
  Settings().altkbr = false;
  UpdateSingStartBar(5000, 1000, 1.0f);
  EXPECT_TRUE(m.TimeLine.ExProgressBar1->isVisible());
  // A MIDI song's play start, and a seek, take the count-down back to its first sing start.
  WireAudioLyricRequests();
  for (auto request : {&midi::MidiEvents::ResetSongDisplayCountersRequested, &midi::MidiEvents::MelodyNoteCounterClearRequested}) {
    Lyrics().SingStartIndex = 4000;
    Lyrics().MonitorSingStartIndex = 4000;
    KarFrame().SingStartShown = true;
    emit (midi::Events().*request)();
    EXPECT_EQ(Lyrics().SingStartIndex, 0);
    EXPECT_EQ(Lyrics().MonitorSingStartIndex, 0);
    EXPECT_FALSE(KarFrame().SingStartShown);
  }
}

// An RTF song keeps its own look: sizes, weights, colours and centred paragraphs.
// After a stop the audience sees the logo on the bare ground, not the last page of lyrics;
// a picture song then takes the ground from the logo.
TEST_F(SongDisplay, AStopLeavesTheAudienceTheLogo) {
  Settings().scroen = false;
  Settings().FixedKmon = false;
  Mainw& m = Open(1024, 600);
  testing::PlayerFakes engines;
  engines.Register();
  m.Audience.ToggleKarMonitor();
  KarMonitor& monitor = *m.Audience.KarMonitorWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
  // A song sings: the lyric view and the surface's rows show, the logos are away.
  Ui().LogoVisible = false;
  m.LyricArea.ImageLogo->hide();
  KarMonitorState().ImageLogoVisible = false;
  monitor.ImageLogo->hide();
  DxViewK().SetVisible(true);
  KarMonitorState().DxViewVisible = true;
  KaraokeSurface& surface = MonitorKaraokeSurface();
  const QRgb ground = surface.Image().pixel(40, 100);
  QImage song(surface.Width(), surface.Height(), QImage::Format_RGB32);
  song.fill(QColor(200, 30, 30));
  surface.SetBackgroundPicture(song);
  surface.RedrawRect({0, 0, surface.Width(), surface.Height()});
  ASSERT_NE(surface.Image().pixel(40, 100), ground);

  StopSong();
  EXPECT_TRUE(monitor.ImageLogo->isVisible());
  EXPECT_FALSE(DxViewK().Visible());
  EXPECT_EQ(surface.Image().pixel(40, 100), ground);
  // The display tick keeps it so.
  emit karaoke::Events().DrawMonitorRequested(Settings().KaraokeMonitorMode);
  EXPECT_TRUE(monitor.ImageLogo->isVisible());

  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(QColor(30, 200, 30));
  const std::string path = Paths().TempFolderPath + "/Stage.jpg";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  LoadImageSong(path);
  EXPECT_FALSE(monitor.ImageLogo->isVisible());
}

TEST_F(SongDisplay, TheMusicStandShowsAnRtfSong) {
  Mainw& m = Open(800, 400);
  Settings().scrllTxt = 0;
  Settings().txtf2 = "Liberation Sans";
  Settings().txts = 14;
  Settings().rtfb = 0xF0F0F0;
  const std::string song = Paths().TempFolderPath + "/Stand.rtf";
  tb::testing::WriteBytes(song,
                          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                          "\\pard\\qc\\fs40{\\b Caf\\'e9 Blues}\\par\\pard\\fs28 Verse {\\i one}\\line"
                          "{\\cf1 Chorus} in red\\par}");
  ShowLeggioText(song);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(m.Stand.LeggioRTF->grab().toImage(), "app/mainw/testdata/music_stand_rtf.png", &why))
      << why;
}

// The "EVENTS" mark of a song with events opens the song events window.
TEST_F(SongDisplay, TheEventsMarkOpensTheSongEventsWindow) {
  Mainw& m = Open(1024, 600);
  emit songs::Events().EventsLabelShown(true);
  ASSERT_TRUE(m.SongTitles.LabelEvents->isVisible());
  EXPECT_EQ(m.findChild<FormEvents*>(), nullptr);
  QTest::mouseClick(m.SongTitles.LabelEvents, Qt::LeftButton);
  FormEvents* events = m.findChild<FormEvents*>();
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(events->isVisible());
  events->close();
}

TEST_F(SongDisplay, TheTitleAndTypeLabelsTakeTheSongsColours) {
  Mainw& m = Open(1024, 600);
  emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, "Charts");
  EXPECT_EQ(Ui().LabelTitleCaption, "Charts");
  NextSongSlot().Type = "MP3";
  SetSongTypeLabel("/songs/Charts.pdf");
  EXPECT_EQ(m.SongTitles.LabelType[0]->text(), "PDF");
  EXPECT_EQ(m.SongTitles.LabelType[0]->palette().color(QPalette::Window), forms::Bgr(Settings().IMGsongcol));
  EXPECT_EQ(m.SongTitles.LabelType[0]->palette().color(QPalette::WindowText), forms::Bgr(Settings().ListBG));
  EXPECT_EQ(m.SongTitles.LabelTitle->palette().color(QPalette::WindowText), forms::Bgr(Settings().IMGsongcol));
  EXPECT_EQ(m.SongTitles.LabelType[1]->text(), "MP3");
  EXPECT_EQ(m.SongTitles.labelTitleNext->palette().color(QPalette::WindowText), forms::Bgr(Settings().Audiocol));
  ResetSongDisplay();
  EXPECT_EQ(m.SongTitles.LabelTitle->text(), "No song Loaded");
  EXPECT_EQ(m.SongTitles.labelTitleNext->text(), "STOP");
  EXPECT_EQ(m.SongTitles.LabelType[0]->text(), "-");
}

TEST_F(SongDisplay, ASongPictureIsTheWindowsBackground) {
  Mainw& m = Open(1024, 600);
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  const std::string path = Paths().TempFolderPath + "/Stage.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  emit midi::Events().ShowSongPictureRequested(path, 0, 0);
  ASSERT_FALSE(m.LyricArea.Picture.isNull());
  EXPECT_EQ(m.LyricArea.Picture.width(), 1024);
  EXPECT_EQ(m.LyricArea.Picture.pixelColor(512, 300), QColor(200, 30, 30));
  emit songs::Events().MainPictureCleared();
  EXPECT_TRUE(m.LyricArea.Picture.isNull());
  emit songs::Events().StatusBarToggleRequested();
  EXPECT_TRUE(m.StatusBar.FrameStatus->isHidden());
}

// A start without a song picture shows the default background over the whole lyric area in
// place of the song picture before; beside the mixer it is drawn right of the mixer's room.
TEST_F(SongDisplay, AStartWithoutASongPictureShowsTheDefaultBackground) {
  Mainw& m = Open(1024, 600);
  const auto filled = [](QColor colour) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
  };
  const QColor song(200, 30, 30), background(30, 40, 190);
  const std::string songPicture = Paths().TempFolderPath + "/Song.png";
  ASSERT_TRUE(filled(song).save(QString::fromStdString(songPicture)));
  emit midi::Events().ShowSongPictureRequested(songPicture, 0, 0);
  ASSERT_FALSE(m.LyricArea.Picture.isNull());
  // The crop keeps as much room above the picture as under it.
  const int crop = BackgroundCropPercent();
  const int bottom = m.LyricArea.Picture.height() - crop - 2;
  InterfacePictures().KaraokeBackgroundPicture = filled(background);
  struct Case {
    int margin;
    QColor atLeft;
  };
  for (const Case& c : {Case{251, QColor(Qt::black)}, Case{0, background}}) {
    SCOPED_TRACE(c.margin);
    emit midi::Events().ShowBackgroundRequested(crop, c.margin);
    EXPECT_TRUE(m.LyricArea.Picture.isNull());
    const QImage& shown = MainKaraokeSurface().Image();
    EXPECT_EQ(shown.pixelColor(100, 300), c.atLeft);
    for (const QPoint at : {QPoint(300, 300), QPoint(1020, 300), QPoint(1020, bottom)})
      EXPECT_EQ(shown.pixelColor(at), background) << at.x() << "," << at.y();
  }
  // The background switched off leaves the window's colour.
  InterfacePictures().KaraokeBackgroundPicture = QImage();
  m.LyricArea.ShowKaraokeBackground();
  EXPECT_EQ(MainKaraokeSurface().Image().pixelColor(600, 300), forms::Bgr(uint32_t(Settings().BGcl)));
}

// The background made ahead at the start is what the show draws; when the window's size, the
// crop or the window's colour changed since, what is drawn is made for the window as it stands.
TEST_F(SongDisplay, TheBackgroundFittedAheadIsDrawnAsAFitAtTheShow) {
  Mainw& m = Open(1024, 600);
  // Halves of two colours: a fit at another width moves their edge.
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(QColor(30, 40, 190));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, QColor(200, 30, 30));
  const std::string path = Paths().TempFolderPath + "/Halves.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  // Each change ends with the background drawn: the window's resize draws it itself.
  struct Case {
    const char* change;
    std::function<void()> changeAndDraw;
  };
  const Case cases[] = {
      {"nothing", [&] { m.LyricArea.ShowKaraokeBackground(); }},
      {"the width", [this] { Resize(800, 600); }},
      {"the crop",
       [&] {
         Settings().ImageCrop = 1;
         m.LyricArea.ShowKaraokeBackground();
       }},
      {"the window's colour",
       [&] {
         Settings().BGcl = 0x00FF00;
         m.LyricArea.ShowKaraokeBackground();
       }},
  };
  const int32_t back = Settings().BGcl;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Resize(1024, 600);
    Settings().ImageCrop = 0;
    Settings().BGcl = back;
    ASSERT_TRUE(LoadDefaultBackground(path));
    m.LyricArea.FitDefaultBackgroundAhead();
    c.changeAndDraw();
    const QImage shown = MainKaraokeSurface().Image().copy();
    m.LyricArea.ShowKaraokeBackground();
    EXPECT_TRUE(shown == MainKaraokeSurface().Image());
    EXPECT_NE(shown.pixelColor(shown.width() / 4, 300), forms::Bgr(uint32_t(Settings().BGcl)));
  }
}

// The random picture drawn at a song's start stands behind its lyrics, with backgrounds off
// too, and is remembered as the background chosen.
TEST_F(SongDisplay, ARandomPictureDrawnForASongIsItsBackground) {
  Open(1024, 600);
  Settings().UsaSfondo = false;
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(QColor(30, 160, 40));
  const std::string path = Paths().TempFolderPath + "/Random.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  emit midi::Events().LoadDefaultBackgroundRequested(Paths().TempFolderPath + "/Missing.png");
  EXPECT_NE(MainKaraokeSurface().Image().pixelColor(512, 300), QColor(30, 160, 40));
  EXPECT_TRUE(Ui().CurrentBackground.empty());
  emit midi::Events().LoadDefaultBackgroundRequested(path);
  EXPECT_EQ(MainKaraokeSurface().Image().pixelColor(512, 300), QColor(30, 160, 40));
  EXPECT_EQ(Ui().CurrentBackground, path);
  EXPECT_EQ(Settings().ImageKar, path);
}

// A PDF song's page fills the picture area with its aspect ratio kept, beside the song list.
TEST_F(SongDisplay, APdfPageShowsInTheWindow) {
  Mainw& m = Open(1024, 600);
  testing::PlacePdfRenderer();
  testing::PlayerFakes engines;
  engines.Register();
  Settings().Pdfmzoom = 0;
  // At 72 dpi the page of 300 points would come out smaller than the area it is shown in.
  Settings().PdfRenderDpi = 72;
  int32_t page = 1;
  const std::string charts = Paths().TempFolderPath + "/Charts.pdf";
  tb::testing::WriteBytes(charts, testing::PdfBytes(2));
  LoadPdfSong(charts, page, 0, false, "");
  EXPECT_GE(QImageReader(QString::fromStdString(PdfPagePicturePath())).size().height(), Ui().PictureAreaHeight);
  EXPECT_GT(Ui().PictureAreaHeight, 300);
  ASSERT_FALSE(m.LyricArea.Picture.isNull());
  EXPECT_EQ(m.LyricArea.Picture.width(), 1024);
  EXPECT_TRUE(m.LyricArea.ImageLogo->isHidden());
  EXPECT_EQ(m.SongTitles.LabelTitle->text(), "Charts");
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Page 1/2");
  // The page's blue bar stands in the middle of the window, black on either side.
  int blue = 0, black = 0;
  for (int x = 0; x < m.LyricArea.Picture.width(); x += 8) {
    const QColor c = m.LyricArea.Picture.pixelColor(x, m.LyricArea.Picture.height() * 3 / 10);
    if (c.blue() > 150 && c.red() < 80) ++blue;
    if (c.red() + c.green() + c.blue() < 30) ++black;
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(black, 10);
}

// The high-contrast time line of the options: larger type, white on black.
TEST_F(SongDisplay, TheHighContrastTimeLine) {
  Mainw& plain = Open(1024, 600);
  const double designed = plain.StatusBar.LbList->font().pointSizeF();
  Settings().HI_Contr = true;
  Mainw& m = Open(1024, 600);
  EXPECT_NE(designed, 14);
  EXPECT_EQ(m.StatusBar.LbList->font().pointSizeF(), 14);
  EXPECT_EQ(m.StatusBar.LbList->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(m.SongTitles.LabelTitle->font().pointSizeF(), 12);
  EXPECT_EQ(m.SongTitles.labelTitleNext->palette().color(QPalette::WindowText), QColor(Qt::white));
}

}  // namespace
}  // namespace tb
