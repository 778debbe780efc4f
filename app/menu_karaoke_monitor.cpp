// The menu items that open and close the audience window and pick its display
// mode.
#include "app/mainw.h"
#include "app/menu_browse_w.h"
#include "app/subtitles_panel.h"
#include "core/numbered_kinds.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"

namespace tb {

void BrowseW::BindMonitorCommands() {
  for (const char* item : {"KaraMon", "PopKarMon", "KarMon2"}) {
    OnClick(item, [this](int) { KaraMon_Click(); });
  }
  // The subtitles panel floats on the main window from the start, hidden until
  // asked for.
  main_.ctrSottotitoli1 = new ctrSottotitoli(&main_, {[this] {
                                                        if (main_.isVisible()) main_.Picture1->setFocus();
                                                      },
                                                      [this] { main_.ToggleKarMonitor(); }});
  for (const char* item : {"popSubtitle", "popKarSubtitles"}) {
    OnClick(item, [this](int) { main_.ctrSottotitoli1->popSubtitle_Click(); });
  }
  // The text modes the monitor draws; the scrolling and zoom modes stay greyed.
  const std::pair<const char*, uint8_t> modes[] = {{"Txt2k", kMonitorClassicMode},
                                                   {"Txt3k", kMonitorFourLinesMode},
                                                   {"Txt4k", kMonitorMusicStandMode},
                                                   {"Txt6k", kMonitorNoKaraokeMode},
                                                   {"Txt7k", kMonitorLineByLineMode}};
  for (const auto& [item, mode] : modes) {
    OnClick(item, [this, mode = mode](int) { MonitorMode_Click(mode); });
  }
}

}  // namespace tb
