// The menu items that open and close the audience window and pick its display mode.
#include "app/mainw.h"
#include "app/menu_browse_w.h"
#include "core/numbered_kinds.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"

namespace tb {

void BrowseW::BindMonitorCommands() {
  for (const char* item : {"KaraMon", "PopKarMon", "KarMon2"}) {
    OnClick(item, [this](int) { main_.ToggleKarMonitor(); });
  }
  // The text modes the monitor draws; the scrolling and zoom modes stay greyed.
  const std::pair<const char*, uint8_t> modes[] = {{"Txt2k", kMonitorClassicMode},
                                                   {"Txt3k", kMonitorFourLinesMode},
                                                   {"Txt4k", kMonitorMusicStandMode},
                                                   {"Txt6k", kMonitorNoKaraokeMode},
                                                   {"Txt7k", kMonitorLineByLineMode}};
  for (const auto& [item, mode] : modes) {
    OnClick(item, [mode = mode](int) {
      Settings().KaraokeMonitorMode = mode;
      emit midi::Events().SetKarMonitorBackgroundRequested(false);
    });
  }
}

}  // namespace tb
