// The options window's Apply reaching the main window and the audience monitor: the steps
// of applying the options that these windows carry out themselves.
#include <QPalette>

#include <algorithm>

#include "app/apply_options.h"
#include "app/mainw/mainw.h"
#include "controls/window_effects.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_surface.h"
#include "karaoke/monitor_drawing.h"
#include "karaoke/scrolling_karaoke.h"
#include "karaoke/view/karaoke_monitor.h"
#include "platform/forms/forms.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"

namespace tb {

// Connects each options signal to its step, with main_ or its mixer as the receiver, so Qt drops
// the connections when the receiver is destroyed. Call it once: a second call would connect the
// lambdas again and run every step twice per signal.
void WindowWiring::ConnectOptionSteps() {
  OptionsEvents& ev = OptionEvents();
  QObject::connect(&ev, &OptionsEvents::MainWindowLayoutRequested, &main_, [&layout = main_.Layout] {
    layout.Dim_FINESTRE();
    layout.DIM_FIxedKarw();
  });
  // This lambda reads main_ through this, so the wiring object must live as long as the signal can
  // arrive.
  QObject::connect(&ev, &OptionsEvents::KaraokeBackgroundScaleRequested, &main_,
                   [this, &status = main_.StatusBar, &lyric = main_.LyricArea] {
    // A reference, not a copy: the scaling works on the shared picture itself.
    QImage& picture = InterfacePictures().KaraokeBackgroundPicture;
    // Only the part of the bottom frame beyond the status bar is taken off the height. With a
    // window 600 high, a bottom frame of 90 and a status bar of 30, the picture becomes 540 high.
    // The max below keeps the height at 1 or more when the window is lower than that part.
    const int bottomExtra = main_.FrameBottom->height() - status.Height();
    if (!picture.isNull()) {
      ResizePicture(picture, main_.width(), std::max(1, main_.height() - bottomExtra), BackgroundCropPercent(), 0);
    }
    // The lyrics stand over the background now chosen, or over the colour alone.
    lyric.ShowKaraokeBackground();
  });
  // Only the face comes with the signal. The other font values and the back colour are read from
  // the settings on arrival, so they must be stored before the signal is sent.
  QObject::connect(&ev, &OptionsEvents::KarMonitorFontSet, &main_, [](const std::string& face) {
    const ProgramSettings& o = Settings();
    KaraokeSurface& monitor = MonitorKaraokeSurface();
    monitor.SetWindowFont(face, o.KarMonitorFont, o.Mbld, o.Mitlc);
    monitor.SetBackColor(o.BGcl);
  });
  QObject::connect(&ev, &OptionsEvents::ProgressBarColoursRequested, &main_,
                   [&timeLine = main_.TimeLine, &chords = main_.ChordArea, &audience = main_.Audience] {
                     timeLine.ColourCountdownBars();
                     const ProgramSettings& o = Settings();
                     // The back colour, cbrc[2], goes first and the fill, cbrc[1], second. The
                     // monitor's bar gets the same pair, so both windows show the same colours.
                     chords.ColourProgressBar(uint32_t(o.cbrc[2]), uint32_t(o.cbrc[1]));
                     audience.ColourMonitorChordProgress(uint32_t(o.cbrc[2]), uint32_t(o.cbrc[1]));
                   });
  QObject::connect(&ev, &OptionsEvents::MainWindowShowRequested, &main_, [this] { main_.show(); });
  QObject::connect(&ev, &OptionsEvents::MainWindowExStyleCleared, &main_, [] { ClearMainWindowExStyle(); });
  QObject::connect(&ev, &OptionsEvents::ChannelVolumeLabelsCleared, &main_.Mixer, &MixerPanel::ClearChannelVolumes);
  QObject::connect(&ev, &OptionsEvents::SongListLayoutRequested, &main_,
                   [&layout = main_.Layout] { layout.ApplySongListLayout(); });
  // The picture is looked up when the signal arrives, so a banner loaded after the wiring is the
  // one shown.
  QObject::connect(&ev, &OptionsEvents::KarMonitorBannerRequested, &main_,
                   [&audience = main_.Audience] { audience.ShowMonitorBanner(InterfacePictures().BannerPicture); });
  QObject::connect(&ev, &OptionsEvents::KarMonitorRefreshRequested, &main_,
                   [&audience = main_.Audience] { audience.RefreshOpenMonitor(); });
  QObject::connect(&ev, &OptionsEvents::MainLyricViewStyleRequested, &main_, [] {
    // The view is styled from the main karaoke surface first, then given its background by path,
    // not as the scaled picture.
    StyleLyricView(DxView1(), MainKaraokeSurface());
    DxView1().SET_BK_IMAGE(InterfacePictures().KaraokeBackgroundPath);
  });
}

}  // namespace tb
