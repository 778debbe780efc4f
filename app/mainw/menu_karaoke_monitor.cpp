// The menu items that open and close the audience window and pick its display
// mode.
#include <QLabel>
#include <QPointer>

#include "karaoke/view/clone_monitor.h"
#include "karaoke/view/form_animated_kar.h"
#include "karaoke/view/form_scrolling_kar.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "app/mainw/menu_browse_w.h"
#include "core/numbered_kinds.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The clone window exists from its menu item until it closes.
QPointer<CloneMonitor> cloneWindow;

void ToggleCloneMonitor(QWidget& main, AudienceMonitor& audience, LyricAreaPanel& lyric, BrowseW& menus) {
  const auto tick = [&menus](bool on) {
    for (const char* item : {"PopCloneMonitor", "PopCloneMonitorScrn"}) MenuHolder::Check(menus.Item(item), on);
  };
  if (cloneWindow) {
    cloneWindow->close();
    return;
  }
  cloneWindow = new CloneMonitor({[&main] { return &main; },
                                  [&audience] { return static_cast<QWidget*>(audience.KarMonitorWindow.get()); },
                                  [&lyric] { lyric.KeysBack(); },
                                  [tick] { tick(false); }});
  cloneWindow->setAttribute(Qt::WA_DeleteOnClose);
  cloneWindow->show();
  tick(true);
}

}  // namespace

void BrowseW::BindMonitorCommands() {
  for (const char* item : {"KaraMon", "PopKarMon", "KarMon2"}) {
    OnClick(item, [this](int) { KaraMon_Click(); });
  }
  for (const char* item : {"popSubtitle", "popKarSubtitles"}) {
    OnClick(item, [this](int) { audience_.ToggleSubtitles(); });
  }
  const std::pair<const char*, uint8_t> modes[] = {{"Txt1k", kMonitorScrollingMode},
                                                   {"Txt2k", kMonitorClassicMode},
                                                   {"Txt3k", kMonitorFourLinesMode},
                                                   {"Txt4k", kMonitorMusicStandMode},
                                                   {"Txt5k", kMonitorZoomMode},
                                                   {"Txt6k", kMonitorNoKaraokeMode},
                                                   {"Txt7k", kMonitorLineByLineMode}};
  for (const auto& [item, mode] : modes) {
    OnClick(item, [this, mode = mode](int) { MonitorMode_Click(mode); });
  }
  for (const char* item : {"PopCloneMonitor", "PopCloneMonitorScrn"}) {
    OnClick(item, [this](int) { ToggleCloneMonitor(main_, audience_, lyric_, *this); });
  }
  OnClick("popAnimatedKar", [this](int index) {
    if (index == 0) {
      FormAnimatedKar(&main_).exec();
    } else {
      FormScrollingKar(&main_).exec();
    }
  });
}

}  // namespace tb
