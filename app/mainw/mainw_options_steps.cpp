// The options window's Apply reaching the main window and the audience monitor: the steps
// of applying the options that these windows carry out themselves.
#include <QPalette>

#include <algorithm>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "controls/ex_progress_bar.h"
#include "controls/window_effects.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mixer_label.h"
#include "platform/forms/forms.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

void ColourChordBar(ExProgressBar* bar) {
  const ProgramSettings& o = Settings();
  bar->setBackColor(uint32_t(o.cbrc[2]));
  bar->setFillcolor(uint32_t(o.cbrc[1]));
}

}  // namespace

void Mainw::ConnectOptionSteps() {
  OptionsEvents& ev = OptionEvents();
  connect(&ev, &OptionsEvents::MainWindowLayoutRequested, this, [this] {
    Dim_FINESTRE();
    DIM_FIxedKarw();
  });
  connect(&ev, &OptionsEvents::KaraokeBackgroundScaleRequested, this, [this] {
    QImage& picture = InterfacePictures().KaraokeBackgroundPicture;
    if (picture.isNull()) return;
    const int bottomExtra = FrameBottom->height() - StatusBar.FrameStatus->height();
    ResizePicture(picture, width(), std::max(1, height() - bottomExtra), BackgroundCropPercent(), 0);
  });
  connect(&ev, &OptionsEvents::KarMonitorFontSet, this, [](const std::string& face) {
    const ProgramSettings& o = Settings();
    KaraokeSurface& monitor = MonitorKaraokeSurface();
    monitor.SetWindowFont(face, o.KarMonitorFont, o.Mbld, o.Mitlc);
    monitor.SetBackColor(o.BGcl);
  });
  connect(&ev, &OptionsEvents::ProgressBarColoursRequested, this, [this] {
    TimeLine.ColourCountdownBars();
    ColourChordBar(ChordArea.ChordProgressBar);
    if (Audience.KarMonitorWindow && Ui().KarMonitorOpen) ColourChordBar(Audience.KarMonitorWindow->ChordProgressBar);
  });
  connect(&ev, &OptionsEvents::MainWindowShowRequested, this, [this] { show(); });
  connect(&ev, &OptionsEvents::MainWindowExStyleCleared, this, [] { ClearMainWindowExStyle(); });
  connect(&ev, &OptionsEvents::ChannelVolumeLabelsCleared, this, [this] {
    for (size_t i = 1; i <= 16; ++i) Mixer.ChVol[i]->setText(QStringLiteral("0"));
  });
  connect(&ev, &OptionsEvents::SongListLayoutRequested, this, [this] { ApplySongListLayout(); });
  connect(&ev, &OptionsEvents::KarMonitorBannerRequested, this, [this] {
    if (!Audience.KarMonitorWindow) return;
    const QImage& banner = InterfacePictures().BannerPicture;
    Audience.KarMonitorWindow->ImageBANNER->setPixmap(QPixmap::fromImage(banner));
    Audience.KarMonitorWindow->FrameBanner->setVisible(!banner.isNull());
  });
  connect(&ev, &OptionsEvents::KarMonitorRefreshRequested, this, [this] {
    if (!Audience.KarMonitorWindow || !Ui().KarMonitorOpen) return;
    Audience.KarMonitorWindow->SET_KARWINDOW_FONTS_AND_COLORS();
    Audience.KarMonitorWindow->update();
    Audience.KarMonitorWindow->Form_Resize();
  });
  connect(&ev, &OptionsEvents::MainLyricViewStyleRequested, this, [] {
    StyleLyricView(DxView1(), MainKaraokeSurface());
    DxView1().SET_BK_IMAGE(InterfacePictures().KaraokeBackgroundPath);
  });
}

}  // namespace tb
